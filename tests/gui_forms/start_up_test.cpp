// The program start: windows in their order, the start-up settings file,
// the result folders, the decimal separator and the window placement.
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <clocale>
#include <cstdio>

#include "gui/app/application.h"
#include "gui/forms/About.h"
#include "gui/forms/Debugmessage.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Perio.h"
#include "gui/forms/placement_keeper.h"
#include "gui/forms/radio_group.h"
#include "gui/model/result_folders.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void withoutSettingsFileTheMeisPresetApplies();
    void aRelativeSettingsFileIsTakenFromTheStartFolder();
    void theBundledExampleIsTheRbsGoldOnSiliconRun();
    void aCommaSeparatorIsNoticedOnceAndTheDotIsUsed();
    void windowsTakeTheirPlacesFromTheDefaultFile();
    void aProgramFolderWithoutSpcIsAnError();
    void aboutBoxShowsNameVersionAndOk();
};

void StartUpTest::withoutSettingsFileTheMeisPresetApplies() {
    ProgramFolders folders;
    const std::filesystem::path spc = folders.Program() / "spc";
    std::filesystem::create_directory(spc);
    WriteFile(spc / "14.eng", "old");
    WriteFile(spc / "total.tspc", "old");
    WriteFile(spc / "keep.txt", "mine");
    ScriptedDialogs dialogs;

    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();

    QVERIFY(dialogs.informed.isEmpty());
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(Text(form, "Eng"), QString("100.000000"));
    QCOMPARE(Text(form, "TotalCurrent"), QString("10.000000"));
    QCOMPARE(Text(form, "SolidAngle"), QString("0.280000"));
    QCOMPARE(Text(form, "EditSang"), QString("125.26"));
    QVERIFY(Find<QRadioButton>(form, "SRIM2011")->isChecked());
    QVERIFY(!form.isWindowModified());
    QCOMPARE(form.SaveButtonImageIndex(), 1);
    QCOMPARE(form.windowTitle(), "MEIS  - " + ToText(folders.DefaultFile()) + "[*]");

    // Old results are gone, other files stay; the engine's folder is current.
    QVERIFY(!std::filesystem::exists(spc / "14.eng"));
    QVERIFY(!std::filesystem::exists(spc / "total.tspc"));
    QVERIFY(std::filesystem::exists(spc / "keep.txt"));
    QCOMPARE(std::filesystem::current_path(), folders.Program());

    // This copy's result folder, named in the program's title.
    const std::filesystem::path run_folder = korvane.RunDir().Path();
    QVERIFY(std::filesystem::is_directory(run_folder));
    QCOMPARE(run_folder.parent_path(), folders.Temporary());
    QVERIFY(run_folder.filename().string().starts_with("Korvanespc"));
    QCOMPARE(form.ApplicationTitle(), "Korvane,Korvane.mei," + ToText(run_folder));
    QCOMPARE(form.TempDir(), ToText(folders.Temporary()) + "/");

    QStringList captions;
    for (const QWidget* window : korvane.Windows()) captions << window->windowTitle();
    QCOMPARE(captions, (QStringList{"MEIS  - " + ToText(folders.DefaultFile()) + "[*]", "ScaleForm",
                                    "Setting", "Density (Value defined by User)", "Periodic Table",
                                    "Target Structure", "Graph", "About", "Read Exp Data",
                                    "Summation", "Normalization of dose", "SimMessages",
                                    "DebugMessage", "Fit", "Cross Sections"}));

    // Without a default file only the main window shows.
    korvane.Show();
    QVERIFY(form.isVisible());
    QVERIFY(!korvane.FormTarget().isVisible());
    QVERIFY(!korvane.FormGraph().isVisible());

    // The target button brings the target window.
    Click(Find<QAbstractButton>(form, "ButtonTerget"));
    QVERIFY(korvane.FormTarget().isVisible());
}

void StartUpTest::aRelativeSettingsFileIsTakenFromTheStartFolder() {
    ProgramFolders folders;
    std::filesystem::create_directory(folders.Start() / "runs");
    WriteFile(folders.Start() / "runs" / "rbs.mei",
              "Mode            0\nEng             1500\nEditTheta2      10\nEditSang        1\n");
    ScriptedDialogs dialogs;

    KorvaneApplication korvane(folders.Context({"runs/rbs.mei"}), dialogs);
    TMainForm& form = korvane.MainForm();

    const std::filesystem::path expected = folders.Start() / "runs" / "rbs.mei";
    // The title shows the mode the file sets.
    QCOMPARE(form.windowTitle(), "RBS  - " + ToText(expected) + "[*]");
    QCOMPARE(form.ApplicationTitle(), "Korvane,rbs.mei," + ToText(korvane.RunDir().Path()));
    QCOMPARE(Text(form, "Eng"), QString("1500"));
    QCOMPARE(Text(form, "EditSang"), QString("170.00"));  // derived again from the angles
    QCOMPARE(Find<RadioGroup>(form, "Mode")->ItemIndex(), 0);
    QVERIFY(Edit(form, "SystemReso")->isEnabled());
    QCOMPARE(Text(form, "TotalCurrent"), QString("1.0"));  // not in the file: design value
    QVERIFY(!form.isWindowModified());

    // Save As proposes the file's own name, in its folder.
    Find<QAction>(form, "SaveAs1")->trigger();
    QCOMPARE(dialogs.save_requests.front().file_name, QString("rbs.mei"));
    QCOMPARE(dialogs.save_requests.front().folder, ToText(expected.parent_path()));
}

// "make run" starts with this file; it describes the engine example of
// 2 MeV 4He on Au/Si, detector at 170 degrees.
void StartUpTest::theBundledExampleIsTheRbsGoldOnSiliconRun() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    const std::string example = std::string(KORVANE_SOURCE_DIR) + "/examples/rbs-au-si.mei";

    KorvaneApplication korvane(folders.Context({example}), dialogs);

    const TMainForm& form = korvane.MainForm();
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(Find<RadioGroup>(form, "Mode")->ItemIndex(), 0);
    QVERIFY(Find<QRadioButton>(form, "Helium")->isChecked());
    QCOMPARE(Text(form, "Eng"), QString("2000.000000"));
    QCOMPARE(Text(form, "EditSang"), QString("170.00"));
    QCOMPARE(Find<RadioGroup>(form, "CrossSection")->ItemIndex(), 0);
    QCOMPARE(Find<RadioGroup>(form, "Fraction")->ItemIndex(), 0);
    QVERIFY(Find<QRadioButton>(form, "SRIM2011")->isChecked());
    QVERIFY(!Text(form, "Note").isEmpty());
}

void StartUpTest::aCommaSeparatorIsNoticedOnceAndTheDotIsUsed() {
    ProgramFolders folders;
    WriteFile(folders.DefaultFile(), "Eng 2.5\n");
    ScriptedDialogs dialogs;
    std::setlocale(LC_NUMERIC, "");

    KorvaneApplication korvane(folders.Context({}, QLocale(QLocale::German, QLocale::Germany)),
                               dialogs);

    QCOMPARE(dialogs.informed,
             QStringList{"Note that Korvane use dot as decimal separator on current version."});
    QCOMPARE(QLocale().decimalPoint(), QString("."));
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    QCOMPARE(QString(printed), QString("2.5"));
    QCOMPARE(Text(korvane.MainForm(), "Eng"), QString("2.5"));

    ProgramFolders dot_folders;
    ScriptedDialogs dot_dialogs;
    KorvaneApplication dot_korvane(dot_folders.Context({}, QLocale(QLocale::English)), dot_dialogs);
    QVERIFY(dot_dialogs.informed.isEmpty());
}

void StartUpTest::windowsTakeTheirPlacesFromTheDefaultFile() {
    ProgramFolders folders;
    const ScreenSize screen = PrimaryScreenSize();
    QVERIFY(screen.width_px > 300 && screen.height_px > 300);
    // The main window saved beyond the right edge; the others well inside.
    WriteFile(folders.DefaultFile(), "MainForm         " + std::to_string(screen.width_px - 20) +
                                         " 30 640 480\n" +
                                         "FormTarget       40 50 300 200\n"
                                         "PeriodicTable    60 70 5 5\n"
                                         "SetExpDataDlg    80 90\n");
    ScriptedDialogs dialogs;

    KorvaneApplication korvane(folders.Context(), dialogs);

    TMainForm& form = korvane.MainForm();
    QCOMPARE(form.pos(), QPoint(screen.width_px - 100, 30));
    QCOMPARE(form.size(), QSize(640, 480));
    QCOMPARE(korvane.FormTarget().pos(), QPoint(40, 50));
    QCOMPARE(korvane.FormTarget().size(), QSize(300, 200));
    QCOMPARE(korvane.PeriodicTable().pos(), QPoint(60, 70));
    QVERIFY(korvane.PeriodicTable().width() > 400);  // a fixed-size dialog keeps its size
    QCOMPARE(korvane.Windows()[2]->objectName(), QString("SetExpDataDlg"));
    QCOMPARE(korvane.Windows()[2]->pos(), QPoint(80, 90));

    // With a default file the target, results and engine message windows show too.
    korvane.Show();
    QVERIFY(korvane.FormTarget().isVisible());
    QVERIFY(korvane.FormGraph().isVisible());
    const QWidgetList shown = QApplication::topLevelWidgets();
    bool message_window_shown = false;
    for (const QWidget* window : shown) {
        if (window->windowTitle() == "SimMessages") message_window_shown = window->isVisible();
    }
    QVERIFY(message_window_shown);

    // The places are written back on close; a window never placed nor shown
    // keeps no line.
    korvane.FormTarget().move(44, 55);
    QVERIFY(form.close());
    const std::string written = ReadFile(folders.DefaultFile());
    QVERIFY(written.find("FormTarget       44 55 300 200\n") != std::string::npos);
    QVERIFY(written.find("SetExpDataDlg    80 90\n") != std::string::npos);
    QVERIFY(written.find("PeriodicTable    60 70 ") != std::string::npos);
    QVERIFY(written.find("FormGraph") != std::string::npos);
    QVERIFY(written.find("Summation") == std::string::npos);
    QVERIFY2(korvane.DebugMessageForm().Text().contains("SaveData 1"),
             qPrintable(korvane.DebugMessageForm().Text()));
}

void StartUpTest::aProgramFolderWithoutSpcIsAnError() {
    ProgramFolders folders;
    WriteFile(folders.Program() / "spc", "a file, not a folder");
    ScriptedDialogs dialogs;
    try {
        KorvaneApplication korvane(folders.Context(), dialogs);
        QFAIL("the program started");
    } catch (const ResultFolderError& error) {
        QCOMPARE(QString(error.what()), QString("Cannot create spc directory."));
    }
}

void StartUpTest::aboutBoxShowsNameVersionAndOk() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TAboutBox& about = korvane.AboutBox();
    QCOMPARE(Find<QLabel>(about, "ProductName")->text(), QString("Korvane"));
    QCOMPARE(Find<QLabel>(about, "Version")->text(), "Version " + ProgramVersion());
    QVERIFY(!ProgramVersion().isEmpty());
    QVERIFY(!Find<QLabel>(about, "ProgramIcon")->pixmap().isNull());

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* ok = Find<QAbstractButton>(about, "OKButton");
    QCOMPARE(ok->text(), QString("OK"));
    Click(ok);
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::StartUpTest)
#include "start_up_test.moc"
