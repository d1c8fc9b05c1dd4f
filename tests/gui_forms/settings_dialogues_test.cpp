// Load, Save, Save As and the close dialogue of the main window, with the
// per-instance result folder and the default settings file.
#include <QRadioButton>
#include <QTest>

#include "gui/app/application.h"
#include "gui/forms/Main.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {

class SettingsDialoguesTest : public QObject {
    Q_OBJECT

private slots:
    void saveAsWritesAFileThatLoadReadsBack();
    void saveAsAsksBeforeReplacingAFile();
    void saveWritesTheCurrentFile();
    void loadOfAnUnreadableFileChangesNothing();
    void closingWithTheDefaultFileAsksNothing();
    void cancellingTheCloseQuestionKeepsTheResultFolder();
    void answeringYesSavesTheCurrentFile();
    void anUnwritableDefaultFileIsReportedAndClosingGoesOn();
};

void SettingsDialoguesTest::saveAsWritesAFileThatLoadReadsBack() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    TypeAndEnter(Edit(form, "Eng"), "1234.5");
    Click(Find<QRadioButton>(form, "Helium"));
    Click(Find<QRadioButton>(form, "EMGShape"));
    TypeAndEnter(Edit(form, "EMGRatio"), "1.7");
    Click(Find<QRadioButton>(form, "Pileup_0"));
    TypeAndEnter(Edit(form, "Note"), "Au on Si, second try");
    QVERIFY(form.isWindowModified());

    const std::filesystem::path chosen = folders.Start() / "au-si.mei";
    dialogs.files.push_back(ToText(chosen));
    Find<QAction>(form, "MainSaveAsBtn")->trigger();

    QCOMPARE(dialogs.save_requests.size(), std::size_t{1});
    const FileDialogRequest& request = dialogs.save_requests.front();
    QCOMPARE(request.title, QString("Save Initial Data"));
    QCOMPARE(request.default_suffix, QString("mei"));
    QCOMPARE(request.file_name, QString("Korvane.mei"));
    QCOMPARE(request.folder, ToText(folders.Program()));
    QVERIFY(dialogs.questions.isEmpty());  // a new file needs no question
    QVERIFY(dialogs.errors.isEmpty());

    const std::string written = ReadFile(chosen);
    QVERIFY(written.find("Eng             1234.5\n") != std::string::npos);
    QVERIFY(written.find("Z1              2\n") != std::string::npos);
    QVERIFY(written.find("Note            \"Au on Si, second try\"\n") != std::string::npos);
    QVERIFY(written.find("MainForm ") != std::string::npos);
    QCOMPARE(form.windowTitle(), "MEIS  - " + ToText(chosen) + "[*]");
    QVERIFY(!form.isWindowModified());
    QCOMPARE(form.SaveButtonImageIndex(), 1);

    // Something else entirely, then the file again.
    Click(Find<QRadioButton>(form, "Mode_0"));
    TypeAndEnter(Edit(form, "Note"), "other");
    QCOMPARE(Text(form, "Eng"), QString("2000.000000"));

    // Those are unsaved changes: Load asks first, and they are let go.
    dialogs.answers.push_back(Answer::No);
    dialogs.files.push_back(ToText(chosen));
    Find<QAction>(form, "MainOpenBtn")->trigger();

    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.open_requests.size(), std::size_t{1});
    QCOMPARE(dialogs.open_requests.front().title, QString("Load Initial Data"));
    QCOMPARE(dialogs.open_requests.front().file_name, QString("*.mei"));
    QCOMPARE(dialogs.open_requests.front().folder, ToText(folders.Start()));
    QCOMPARE(Text(form, "Eng"), QString("1234.5"));
    QCOMPARE(Text(form, "Z1_num"), QString("2"));
    QCOMPARE(Text(form, "Z1_Mass"), QString("4.002603"));
    QCOMPARE(Text(form, "EMGRatio"), QString("1.7"));
    QCOMPARE(Text(form, "Note"), QString("Au on Si, second try"));
    QVERIFY(Find<QRadioButton>(form, "Helium")->isChecked());
    QVERIFY(Find<QRadioButton>(form, "EMGShape")->isChecked());
    QVERIFY(Find<QRadioButton>(form, "Pileup_0")->isChecked());
    QVERIFY(Find<QRadioButton>(form, "Mode_1")->isChecked());
    QVERIFY(!Edit(form, "SystemReso")->isEnabled());
    QCOMPARE(form.windowTitle(), "MEIS  - " + ToText(chosen) + "[*]");
    QVERIFY(!form.isWindowModified());
}

void SettingsDialoguesTest::saveAsAsksBeforeReplacingAFile() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    const std::filesystem::path existing = folders.Start() / "old.mei";
    WriteFile(existing, "Eng 5\n");
    TypeAndEnter(Edit(form, "Eng"), "777");

    dialogs.files.push_back(ToText(existing));
    dialogs.answers.push_back(Answer::No);
    Find<QAction>(form, "SaveAs1")->trigger();
    QCOMPARE(dialogs.questions,
             QStringList{ToText(existing) + "  already exists.\nDo you want to replace it?"});
    QCOMPARE(ReadFile(existing), std::string("Eng 5\n"));
    QVERIFY(form.isWindowModified());
    QCOMPARE(form.windowTitle(), "MEIS  - " + ToText(folders.DefaultFile()) + "[*]");

    dialogs.files.push_back(ToText(existing));
    dialogs.answers.push_back(Answer::Yes);
    Find<QAction>(form, "SaveAs1")->trigger();
    QVERIFY(ReadFile(existing).find("Eng             777\n") != std::string::npos);
    QVERIFY(!form.isWindowModified());
}

void SettingsDialoguesTest::saveWritesTheCurrentFile() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    TypeAndEnter(Edit(form, "TotalCurrent"), "42");

    Find<QAction>(form, "MainSaveBtn")->trigger();

    QCOMPARE(dialogs.informed, QStringList{ToText(folders.DefaultFile()) + " was saved"});
    QVERIFY(ReadFile(folders.DefaultFile()).find("TotalCurrent    42\n") != std::string::npos);
    QVERIFY(!form.isWindowModified());
}

void SettingsDialoguesTest::loadOfAnUnreadableFileChangesNothing() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    const QString caption = form.windowTitle();

    dialogs.files.push_back(ToText(folders.Start() / "gone.mei"));
    Find<QAction>(form, "Load1")->trigger();

    QCOMPARE(dialogs.errors.size(), 1);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(Text(form, "Eng"), QString("100.000000"));
}

void SettingsDialoguesTest::closingWithTheDefaultFileAsksNothing() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TypeAndEnter(Edit(form, "Eng"), "321");
    const std::filesystem::path run_folder = korvane.RunDir().Path();
    QVERIFY(std::filesystem::is_directory(run_folder));

    QVERIFY(form.close());

    QVERIFY(dialogs.questions.isEmpty());
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(ReadFile(folders.DefaultFile()).find("Eng             321\n") != std::string::npos);
    QVERIFY(!std::filesystem::exists(run_folder));
}

void SettingsDialoguesTest::cancellingTheCloseQuestionKeepsTheResultFolder() {
    ProgramFolders folders;
    const std::filesystem::path current = folders.Start() / "mine.mei";
    WriteFile(current, "Eng 250\n");
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({current.string()}), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(Text(form, "Eng"), QString("250"));
    TypeAndEnter(Edit(form, "Eng"), "260");
    const std::filesystem::path run_folder = korvane.RunDir().Path();

    dialogs.answers.push_back(Answer::Cancel);
    QVERIFY(!form.close());

    QCOMPARE(dialogs.questions, QStringList{"Do you want to save " + ToText(current) + " ?"});
    QVERIFY(form.isVisible());
    QVERIFY(std::filesystem::is_directory(run_folder));
    // The default file is written before the question, whatever the answer.
    QVERIFY(ReadFile(folders.DefaultFile()).find("Eng             260\n") != std::string::npos);
    QCOMPARE(ReadFile(current), std::string("Eng 250\n"));

    // A cancelled close loses nothing that a later use of the folder needs.
    std::filesystem::remove_all(run_folder);
    QCOMPARE(korvane.RunDir().Ensure(), run_folder);
    QVERIFY(std::filesystem::is_directory(run_folder));

    dialogs.answers.push_back(Answer::No);
    QVERIFY(form.close());
    QCOMPARE(ReadFile(current), std::string("Eng 250\n"));
    QVERIFY(!std::filesystem::exists(run_folder));
}

void SettingsDialoguesTest::answeringYesSavesTheCurrentFile() {
    ProgramFolders folders;
    const std::filesystem::path current = folders.Start() / "mine.mei";
    WriteFile(current, "Eng 250\n");
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({"mine.mei"}), dialogs);
    TMainForm& form = korvane.MainForm();
    TypeAndEnter(Edit(form, "Eng"), "275");

    dialogs.answers.push_back(Answer::Yes);
    QVERIFY(form.close());

    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(ReadFile(current).find("Eng             275\n") != std::string::npos);
}

void SettingsDialoguesTest::anUnwritableDefaultFileIsReportedAndClosingGoesOn() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    // A folder where the default file should be: no file can replace it.
    std::filesystem::create_directories(folders.DefaultFile() / "occupied");
    const std::filesystem::path run_folder = korvane.RunDir().Path();

    QVERIFY(form.close());

    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.front().contains(ToText(folders.DefaultFile())),
             qPrintable(dialogs.errors.front()));
    QVERIFY(!std::filesystem::exists(run_folder));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::SettingsDialoguesTest)
#include "settings_dialogues_test.moc"
