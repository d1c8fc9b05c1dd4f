// The links between the windows: every one works as soon as the program is
// made, whichever window is used first and before any is shown; and the main
// and target windows made outside the program reach exactly the peers they
// were made with.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/forms/Density.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Ndose.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/cross_sections_window.h"
#include "gui/forms/edit_history.h"
#include "gui/forms/graph_slot_series.h"
#include "gui/forms/radio_group.h"
#include "gui/forms/simulation_controller.h"
#include "gui/forms/simulation_controls.h"
#include "gui/model/density_list.h"
#include "gui/model/target_model.h"
#include "tests/gui_forms/main_window_fixture.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeout_ms = 60000;

// An energy spectrum: "Dose 10", then "x counts" for x = 50 .. 100 keV in
// 5 keV steps with counts = counts_per_keV * x.
std::string EnergySpectrum(double counts_per_keV) {
    std::string text = "Dose 10\n";
    for (int x_keV = 50; x_keV <= 100; x_keV += 5) {
        text += std::to_string(x_keV) + " " + std::to_string(counts_per_keV * x_keV) + "\n";
    }
    return text;
}

// A sample with a two-layer target (Si and O over Hf) and a measured
// spectrum read on 5 keV bins.
constexpr const char* kSample =
    "keVChannel      5\nExpFile         low.dat 0\nTargetColRow 4 3\n"
    "Target 1 0 Si 1. Si 1. Si 1.\nTarget 2 0 O 2. O 1. O 1.\n"
    "Target 1 1 Hf 1. Hf 1. Hf 1.\nThick 0 100 2.2 1\nThick 1 30 13.3 1\n";

// The program started on the sample, none of its windows shown. There is no
// engine in its program folder.
struct Program {
    Program() {
        WriteFile(folders.Start() / "low.dat", EnergySpectrum(2.0));
        WriteFile(folders.Start() / "sample.mei", kSample);
        korvane.emplace(folders.Context({"sample.mei"}), dialogs);
    }
    TMainForm& Main() { return korvane->MainForm(); }
    TFormTarget& Target() { return korvane->FormTarget(); }
    std::vector<SeriesPoint> Measured() {
        return korvane->FormGraph().ExpSeries(TFormGraph::EnergySpectra, 0).Points();
    }
    // An edit of the main window, recorded as one undo step.
    void EditEnergy(const QString& text) {
        TypeAndEnter(Edit(Main(), "Eng"), text);
        QCoreApplication::processEvents();
    }
    QStringList CorrectionLines() {
        QStringList lines;
        const QListWidget& list = *Target().Controls().CrossSectionList;
        for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
        return lines;
    }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
};

// One use of a link, made first in a fresh program, and what it must bring.
struct FirstUse {
    const char* name;
    std::function<void(Program&)> use_and_check;
};

const std::vector<FirstUse>& FirstUses() {
    static const std::vector<FirstUse> uses{
        {"main window: Target",
         [](Program& p) {
             Click(Find<QAbstractButton>(p.Main(), "ButtonTerget"));
             QVERIFY(p.Target().isVisible());
         }},
        {"main window: Update Exp.",
         [](Program& p) {
             const std::vector<SeriesPoint> before = p.Measured();
             QVERIFY(!before.empty());
             // Twice the counts everywhere: every bin holds twice as much.
             WriteFile(p.folders.Start() / "low.dat", EnergySpectrum(4.0));
             Click(Find<QAbstractButton>(p.Main(), "UpdateExp"));
             const std::vector<SeriesPoint> after = p.Measured();
             QCOMPARE(after.size(), before.size());
             double total_before = 0.0;
             for (std::size_t at = 0; at < before.size(); ++at) {
                 QCOMPARE(after[at].x, before[at].x);
                 QVERIFY(std::abs(after[at].y - 2.0 * before[at].y) <= 1e-9 * after[at].y);
                 total_before += before[at].y;
             }
             QVERIFY(total_before > 0.0);
             QVERIFY(p.dialogs.errors.isEmpty());
         }},
        {"main window: Load",
         [](Program& p) {
             WriteFile(p.folders.Start() / "high.dat", EnergySpectrum(3.0));
             WriteFile(p.folders.Start() / "other.mei",
                       "keVChannel      5\nExpFile         high.dat 0\n");
             p.EditEnergy("1234.5");
             QCOMPARE(p.korvane->History().Stack().count(), 1);
             p.dialogs.answers = {Answer::No};  // the edit is let go
             p.dialogs.files = {ToText(p.folders.Start() / "other.mei")};
             Find<QAction>(p.Main(), "Load1")->trigger();
             // The file's spectrum replaces the sample's; the history starts
             // again.
             const QCheckBox& box =
                 p.korvane->FormGraph().ExpCheckBox(TFormGraph::EnergySpectra, 0);
             QCOMPARE(fs::path(box.toolTip().toStdString()).lexically_normal(),
                      (p.folders.Start() / "high.dat").lexically_normal());
             QCOMPARE(p.korvane->History().Stack().count(), 0);
         }},
        {"main window: solid-angle switch",
         [](Program& p) {
             Click(Find<RadioGroup>(p.Main(), "SldAng")->Item(1));
             const QString note = p.Main().statusBar()->currentMessage();
             QVERIFY(!note.isEmpty());
             QVERIFY(p.korvane->FormSimMsg().SimStdout().toPlainText().contains(note));
         }},
        {"main window: Tools, Cross Sections",
         [](Program& p) {
             Find<QAction>(p.Main(), "CrossSections1")->trigger();
             QVERIFY(p.korvane->CrossSectionsForm().isVisible());
         }},
        {"main window: Edit, Undo",
         [](Program& p) {
             const QString energy = Text(p.Main(), "Eng");
             p.EditEnergy("1234.5");
             Find<QAction>(p.Main(), "Undo1")->trigger();
             QCOMPARE(Text(p.Main(), "Eng"), energy);
         }},
        {"target window: Msg. OFF and ON",
         [](Program& p) {
             TFormSimMsg& messages = p.korvane->FormSimMsg();
             messages.show();
             p.Target().Controls().MsgOFF->click();
             QVERIFY(!messages.isVisible());
             p.Target().Controls().MsgON->click();
             QVERIFY(messages.isVisible());
         }},
        {"target window: Tools, Density",
         [](Program& p) {
             Find<QAction>(p.Target(), "Density1")->trigger();
             QVERIFY(p.korvane->DensityForm().isVisible());
         }},
        {"target window: Simulation",
         [](Program& p) {
             QPushButton* button = p.Target().Controls().ButtonSimulation;
             QVERIFY(button->isEnabled());
             Click(button);
             QTRY_VERIFY_WITH_TIMEOUT(!p.korvane->Simulation().Running(), kRunTimeout_ms);
             // Without an engine the run fails, is told, and the window says
             // so and offers the next run.
             QVERIFY(!p.dialogs.errors.isEmpty());
             QCOMPARE(p.Target().RunControls().RunStatus->text(), QString(kFailedStatus));
             QVERIFY(button->isEnabled());
         }},
        {"target window: Edit, Undo",
         [](Program& p) {
             const QString energy = Text(p.Main(), "Eng");
             p.EditEnergy("1234.5");
             Find<QAction>(p.Target(), "Undo1")->trigger();
             QCOMPARE(Text(p.Main(), "Eng"), energy);
         }},
        {"cross-section choice: Correction tab",
         [](Program& p) {
             std::optional<TargetIsotope> silicon;
             for (const TargetIsotope& isotope : TargetIsotopes(p.korvane->Target().Tables())) {
                 if (isotope.z == 14 && !silicon) silicon = isotope;
             }
             QVERIFY(silicon);
             const QString line = QString::fromStdString(silicon->label) + ": Rutherford";
             QVERIFY2(p.CorrectionLines().contains(line), qPrintable(line));
             p.korvane->CrossSections().Assign(
                 {.z = 14, .mass_amu = silicon->mass_amu, .r33_file = "/nowhere/si.r33"});
             QVERIFY(!p.CorrectionLines().contains(line));
             QVERIFY(p.CorrectionLines().contains(QString::fromStdString(silicon->label) +
                                                  ": si.r33 (cannot be read)"));
         }},
        {"dose dialog: main window's dose",
         [](Program& p) {
             TNDose& dose = p.korvane->NDose();
             dose.NormDose().setText("25");
             dose.OKBtnClick();
             QCOMPARE(Text(p.Main(), "TotalCurrent"), QString("25"));
         }},
    };
    return uses;
}

}  // namespace

class WindowLinksTest : public QObject {
    Q_OBJECT

private slots:
    void everyLinkWorksFirstAndBeforeAnyWindowShows_data();
    void everyLinkWorksFirstAndBeforeAnyWindowShows();
    void theMainWindowReachesThePeersItIsMadeWith();
    void theTargetWindowReachesThePeersItIsMadeWith();
};

void WindowLinksTest::everyLinkWorksFirstAndBeforeAnyWindowShows_data() {
    QTest::addColumn<int>("use");
    for (std::size_t at = 0; at < FirstUses().size(); ++at) {
        QTest::newRow(FirstUses()[at].name) << static_cast<int>(at);
    }
}

void WindowLinksTest::everyLinkWorksFirstAndBeforeAnyWindowShows() {
    QFETCH(int, use);
    Program program;
    QVERIFY(program.dialogs.errors.isEmpty());
    for (const QWidget* window : program.korvane->Windows()) QVERIFY(!window->isVisible());
    FirstUses()[static_cast<std::size_t>(use)].use_and_check(program);
}

void WindowLinksTest::theMainWindowReachesThePeersItIsMadeWith() {
    StandaloneMainForm standalone;
    TMainForm& form = standalone.form;
    QSignalSpy update_requests(&form, &TMainForm::ExperimentalDataUpdateRequested);
    QSignalSpy loads(&form, &TMainForm::SettingsFileLoaded);

    Click(Find<QAbstractButton>(form, "ButtonTerget"));
    QVERIFY(standalone.target_window.isVisible());

    Click(Find<RadioGroup>(form, "SldAng")->Item(1));
    QVERIFY(!form.statusBar()->currentMessage().isEmpty());
    QVERIFY(
        standalone.messages.SimStdout().toPlainText().contains(form.statusBar()->currentMessage()));

    Click(Find<QAbstractButton>(form, "UpdateExp"));
    QCOMPARE(update_requests.size(), 1);

    const fs::path other = standalone.folders.Start() / "other.mei";
    WriteFile(other, "Eng 1500\n");
    standalone.dialogs.answers = {Answer::No};
    QVERIFY(form.LoadSettingsFile(other));
    QCOMPARE(loads.size(), 1);
    QCOMPARE(loads.front().front().value<fs::path>(), other);

    // The program's title names its result folder, which goes when the
    // window closes for good.
    QVERIFY(form.ApplicationTitle().endsWith("," + ToText(standalone.run_folder.Path())));
    QVERIFY(fs::is_directory(standalone.run_folder.Path()));
    standalone.dialogs.answers = {Answer::No};
    QVERIFY(form.close());
    QVERIFY(!fs::exists(standalone.run_folder.Path()));
}

void WindowLinksTest::theTargetWindowReachesThePeersItIsMadeWith() {
    ProgramFolders folders;
    MainWindowModel main_model;
    DensityList densities;
    TargetModel target(main_model.Parameters(), densities);
    SettingsSession session(folders.Program(), main_model.Changes());
    ScriptedDialogs dialogs;
    QWidget message_window;
    QWidget density_window;
    TFormSimMsg messages;
    const RunFolder run_folder = RunFolder::Create(folders.Temporary(), CurrentLocalTime());
    CrossSectionChoices choices;
    choices.Assign({.z = 14, .mass_amu = 27.9769, .r33_file = "/tables/si.r33"});
    SimulationController simulation(
        RunSetup{.settings = session,
                 .run_folder = run_folder,
                 .parameters = main_model.Parameters(),
                 .target = target,
                 .cross_sections = &choices},
        SimulationPeers{.messages = messages, .progress = {}, .show_results = {}}, dialogs);
    const auto describe = [](const fs::path& file) -> std::optional<R33Summary> {
        if (file.filename() != "si.r33") return std::nullopt;
        return R33Summary{.reaction = "28Si(p,p)28Si", .theta_deg = 170.0};
    };

    TFormTarget window(
        target, session, dialogs, [] { return std::optional<std::string>(); },
        folders.Program() / "Korvane",
        TargetFormPeers{.message_window = message_window,
                        .density_window = density_window,
                        .simulation = simulation,
                        .cross_sections = choices,
                        .describe_r33 = describe});

    // The run is there from the start; the Correction tab shows the choices
    // as the describer given reads them.
    QVERIFY(window.Controls().ButtonSimulation->isEnabled());
    QCOMPARE(window.Controls().CrossSectionList->count(), 1);
    QCOMPARE(window.Controls().CrossSectionList->item(0)->text(),
             QString("28Si: 28Si(p,p)28Si at 170 deg (not in the target)"));

    message_window.show();
    window.Controls().MsgOFF->click();
    QVERIFY(!message_window.isVisible());
    window.Controls().MsgON->click();
    QVERIFY(message_window.isVisible());
    Find<QAction>(window, "Density1")->trigger();
    QVERIFY(density_window.isVisible());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::WindowLinksTest)
#include "window_links_test.moc"
