// The whole program without a run: replacing the settings asks about unsaved
// edits first, a missing settings file named on the command line is told,
// the title shows the mode set, switching the solid angle says what the
// simulation then uses, Exit closes every window, and help shows in the
// program's own window.
#include <QAbstractItemView>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <cmath>
#include <numbers>

#include "gui/app/application.h"
#include "gui/forms/Main.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/edit_history.h"
#include "gui/forms/help_window.h"
#include "gui/forms/qt_dialogs.h"
#include "gui/forms/radio_group.h"
#include "gui/model/target_model.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

// A settings file of another sample, as the program writes them.
constexpr const char* kOtherSample = "Mode 0\nEng 1500\n";

struct Program {
    Program() : korvane(folders.Context(), dialogs) {
        Form().show();
        WriteFile(folders.Start() / "other.mei", kOtherSample);
    }
    TMainForm& Form() { return korvane.MainForm(); }
    QString Energy() { return Text(Form(), "Eng"); }
    void EditEnergy(const QString& text) { TypeAndEnter(Edit(Form(), "Eng"), text); }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane;
};

void DropFile(QWidget& window, const std::filesystem::path& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(ToText(file))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

}  // namespace

class DesktopProgramTest : public QObject {
    Q_OBJECT

private slots:
    void loadAsksBeforeReplacingUnsavedEdits();
    void aDroppedSettingsFileAsksToo();
    void loadedFilesAreOfferedAgainAsRecentFiles();
    void aMissingSettingsFileOnTheCommandLineIsTold();
    void theTitleShowsTheModeSet();
    void switchingTheSolidAngleSaysWhatTheSimulationUses();
    void exitClosesEveryWindow();
    void helpShowsInTheProgramsOwnWindow();
    void anEstimatedDensitySaysSoInItsCell();
    void editsAreUndoneAndRedoneInBothWindows();
};

void DesktopProgramTest::loadAsksBeforeReplacingUnsavedEdits() {
    Program program;
    program.EditEnergy("1234.5");
    QVERIFY(program.Form().isWindowModified());
    const std::filesystem::path other = program.folders.Start() / "other.mei";

    // Cancel: nothing is chosen or loaded.
    program.dialogs.answers = {Answer::Cancel};
    program.dialogs.files = {ToText(other)};
    Find<QAction>(program.Form(), "Load1")->trigger();
    QCOMPARE(program.dialogs.questions.size(), 1);
    QVERIFY(program.dialogs.questions[0].contains("unsaved changes"));
    QVERIFY(program.dialogs.open_requests.empty());
    QCOMPARE(program.Energy(), QString("1234.5"));

    // Save: the edits go into the current file first, then the other loads.
    program.dialogs.answers = {Answer::Yes};
    Find<QAction>(program.Form(), "Load1")->trigger();
    QCOMPARE(program.dialogs.questions.size(), 2);
    QVERIFY(ReadFile(program.folders.DefaultFile()).find("Eng             1234.5\n") !=
            std::string::npos);
    QCOMPARE(program.Energy(), QString("1500"));
    QVERIFY(!program.Form().isWindowModified());

    // No edits since: no question.
    program.dialogs.files = {ToText(other)};
    Find<QAction>(program.Form(), "Load1")->trigger();
    QCOMPARE(program.dialogs.questions.size(), 2);

    // Discard: the other file's values replace the edit, nothing is saved.
    program.EditEnergy("777");
    program.dialogs.answers = {Answer::No};
    program.dialogs.files = {ToText(other)};
    Find<QAction>(program.Form(), "Load1")->trigger();
    QCOMPARE(program.Energy(), QString("1500"));
    QVERIFY(ReadFile(other).find("777") == std::string::npos);
    QVERIFY(program.dialogs.errors.isEmpty());
}

void DesktopProgramTest::aDroppedSettingsFileAsksToo() {
    Program program;
    program.EditEnergy("1234.5");
    program.dialogs.answers = {Answer::Cancel};
    DropFile(program.Form(), program.folders.Start() / "other.mei");
    QCOMPARE(program.dialogs.questions.size(), 1);
    QCOMPARE(program.Energy(), QString("1234.5"));

    program.dialogs.answers = {Answer::No};
    DropFile(program.Form(), program.folders.Start() / "other.mei");
    QCOMPARE(program.Energy(), QString("1500"));
    QCOMPARE(program.korvane.Session().IniFileName(), program.folders.Start() / "other.mei");
}

void DesktopProgramTest::loadedFilesAreOfferedAgainAsRecentFiles() {
    std::filesystem::path other;
    {
        Program program;
        other = program.folders.Start() / "other.mei";
        program.dialogs.files = {ToText(other)};
        QCOMPARE(Find<QAction>(program.Form(), "Load1")->shortcut(),
                 QKeySequence(QKeySequence::Open));
        Find<QAction>(program.Form(), "Load1")->trigger();
        QCOMPARE(program.Form().RecentFiles(), std::vector<std::filesystem::path>{other});

        // A later program started from the same folder offers it in its menu.
        KorvaneApplication again(program.folders.Context(), program.dialogs);
        QCOMPARE(again.MainForm().RecentFiles(), std::vector<std::filesystem::path>{other});
        auto* menu = Find<QMenu>(again.MainForm(), "RecentFiles1");
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().front()->text(), ToText(other));
        menu->actions().front()->trigger();
        QCOMPARE(Text(again.MainForm(), "Eng"), QString("1500"));
    }
}

void DesktopProgramTest::aMissingSettingsFileOnTheCommandLineIsTold() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({"no-such.mei"}), dialogs);
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors[0].contains(ToText(folders.Start() / "no-such.mei")));
    QCOMPARE(korvane.Session().IniFileName(), folders.DefaultFile());
    QVERIFY(!korvane.MainForm().windowTitle().contains("no-such.mei"));
}

void DesktopProgramTest::theTitleShowsTheModeSet() {
    Program program;
    QVERIFY(program.Form().windowTitle().startsWith("MEIS  - "));
    Click(Find<RadioGroup>(program.Form(), "Mode")->Item(0));
    QVERIFY2(program.Form().windowTitle().startsWith("RBS  - "),
             qPrintable(program.Form().windowTitle()));
    Click(Find<RadioGroup>(program.Form(), "Mode")->Item(1));
    QVERIFY(program.Form().windowTitle().startsWith("MEIS  - "));
}

void DesktopProgramTest::switchingTheSolidAngleSaysWhatTheSimulationUses() {
    Program program;
    TMainForm& form = program.Form();
    TypeAndEnter(Edit(form, "SolidAngle"), "2");
    TypeAndEnter(Edit(form, "DetectorDiameter"), "19.544");
    TypeAndEnter(Edit(form, "LengthSample2Detector"), "176");
    // pi (19.544 mm / 2)^2 / (176 mm)^2 = 9.685E-3 sr.
    const double detector_msr = std::numbers::pi * std::pow(19.544 / 2, 2) / (176.0 * 176.0) * 1e3;
    QVERIFY(std::abs(detector_msr - 9.685) < 0.0005);

    Click(Find<RadioGroup>(form, "SldAng")->Item(1));
    const QString status = form.statusBar()->currentMessage();
    QVERIFY2(status.contains("9.685 msr") && status.contains("2 msr"), qPrintable(status));
    QVERIFY(program.korvane.FormSimMsg().SimStdout().toPlainText().contains(status));

    Click(Find<RadioGroup>(form, "SldAng")->Item(0));
    QVERIFY2(form.statusBar()->currentMessage().contains("2 msr"),
             qPrintable(form.statusBar()->currentMessage()));
}

void DesktopProgramTest::exitClosesEveryWindow() {
    Program program;
    for (QWidget* window : program.korvane.Windows()) {
        // The About box is modal; the others are plain windows.
        if (window->objectName() != "AboutBox") window->show();
    }
    QVERIFY(Find<QAction>(program.Form(), "Exit1")->shortcut() ==
            QKeySequence(Qt::CTRL | Qt::Key_Q));
    Find<QAction>(program.Form(), "Exit1")->trigger();
    for (QWidget* window : program.korvane.Windows()) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // Cancelling the close question keeps every window.
    Program kept;
    kept.korvane.FormTarget().show();
    kept.korvane.Session().SaveAs(kept.folders.Start() / "mine.mei");
    kept.EditEnergy("1234.5");
    kept.dialogs.answers = {Answer::Cancel};
    Find<QAction>(kept.Form(), "Exit1")->trigger();
    QVERIFY(kept.Form().isVisible());
    QVERIFY(kept.korvane.FormTarget().isVisible());
}

void DesktopProgramTest::helpShowsInTheProgramsOwnWindow() {
    const std::filesystem::path help = std::filesystem::path(KORVANE_SOURCE_DIR) / "gui" / "help";
    QtDialogs dialogs;
    QVERIFY(dialogs.OpenHelpPage(ToText(help / "Korvane-target-window.html")));
    THelpForm* window = dialogs.HelpWindow();
    QVERIFY(window != nullptr && window->isVisible());
    const QString page = window->Browser().toPlainText();
    QVERIFY(page.contains("Simulation"));
    QVERIFY2(!page.contains("not available"), qPrintable(page));
    // Contents leads to the contents page, whose links lead on.
    Click(Find<QAbstractButton>(*window, "HelpContents"));
    QVERIFY(window->Browser().source().toLocalFile().endsWith("/Korvane.html"));
    window->Browser().setSource(QUrl("Korvane-main-window.html"));
    QVERIFY(window->Browser().toPlainText().contains("main window"));
    QVERIFY(!dialogs.OpenHelpPage(ToText(help / "no-such-page.html")));
}

void DesktopProgramTest::anEstimatedDensitySaysSoInItsCell() {
    ProgramFolders folders;
    WriteFile(folders.Start() / "hfsio.mei",
              "Mode 1\nTargetColRow 5 3\n"
              "Target 1 0 Hf 1. Hf 1. Hf 1.\nTarget 2 0 Si 1. Si 1. Si 1.\n"
              "Target 3 0 O 4. O 4. O 4.\nTarget 1 1 Ti 1. Ti 1. Ti 1.\n"
              "Target 2 1 O 2. O 2. O 2.\n"
              "Thick 0 50 1 0\nThick 1 100 1 0\n");
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({"hfsio.mei"}), dialogs);
    korvane.Target().CalcAllSlabs();
    const QAbstractItemModel& thickness =
        *Find<QAbstractItemView>(korvane.FormTarget(), "StringGridThick")->model();
    const QModelIndex hfsio = thickness.index(0, 1);
    // HfSiO4 is in no table: the rough estimate, marked, with how it was made.
    QCOMPARE(hfsio.data(Qt::DisplayRole).toString(), QString("4.1 (estimate)"));
    QCOMPARE(hfsio.data(Qt::EditRole).toString(), QString("4.1"));
    const QString hint = hfsio.data(Qt::ToolTipRole).toString();
    QVERIFY2(hint.contains("5.5E22 atoms/cm3") && hint.contains("45.10 u"), qPrintable(hint));
    // TiO2 comes from the shipped table.
    QCOMPARE(thickness.index(1, 1).data(Qt::DisplayRole).toString(), QString("4.23"));
    QCOMPARE(thickness.index(1, 2).data(Qt::DisplayRole).toString(), QString("T"));
}

void DesktopProgramTest::editsAreUndoneAndRedoneInBothWindows() {
    ProgramFolders folders;
    WriteFile(folders.Start() / "two-layers.mei",
              "Mode 1\nEng 100\nTargetColRow 4 3\n"
              "Target 1 0 Si 1. Si 1. Si 1.\nTarget 2 0 O 2. O 1. O 1.\n"
              "Target 1 1 Hf 1. Hf 1. Hf 1.\n"
              "Thick 0 100 2.2 1\nThick 1 30 13.3 1\n");
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({"two-layers.mei"}), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QAction* undo = Find<QAction>(form, "Undo1");
    QAction* redo = Find<QAction>(form, "Redo1");
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QVERIFY(!undo->isEnabled());

    // Typing a value is one step, a click another.
    TypeAndEnter(Edit(form, "Eng"), "1234.5");
    QCoreApplication::processEvents();
    Click(Find<RadioGroup>(form, "Mode")->Item(0));
    QCoreApplication::processEvents();
    QCOMPARE(korvane.History().Stack().count(), 2);

    undo->trigger();
    QVERIFY(form.windowTitle().startsWith("MEIS"));
    QCOMPARE(Text(form, "Eng"), QString("1234.5"));
    undo->trigger();
    QCOMPARE(Text(form, "Eng"), QString("100"));
    redo->trigger();
    QCOMPARE(Text(form, "Eng"), QString("1234.5"));

    // Deleting a layer in the target window, and getting it back.
    TargetModel& target = korvane.Target();
    const TargetTables before = target.Tables();
    target.DeleteKey(1, 1);  // Hf, the only element of layer 2
    QCoreApplication::processEvents();
    QCOMPARE(target.Tables().LayerCount(), 1);
    Find<QAction>(korvane.FormTarget(), "Undo1")->trigger();
    QCOMPARE(target.Tables().LayerCount(), 2);
    QVERIFY(target.Tables() == before);
    const QAbstractItemModel& composition =
        *Find<QAbstractItemView>(korvane.FormTarget(), "StringGridTarget")->model();
    QCOMPARE(composition.index(1, 1).data().toString(), QString("Hf 1."));
    Find<QAction>(korvane.FormTarget(), "Redo1")->trigger();
    QCOMPARE(target.Tables().LayerCount(), 1);

    // Another settings file starts a new history.
    WriteFile(folders.Start() / "other.mei", kOtherSample);
    dialogs.answers = {Answer::No};
    QVERIFY(form.LoadSettingsFile(folders.Start() / "other.mei"));
    QCoreApplication::processEvents();
    QVERIFY(!undo->isEnabled());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::DesktopProgramTest)
#include "desktop_program_test.moc"
