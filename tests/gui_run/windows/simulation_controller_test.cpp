// The "Simulation" run as the windows drive it, with a slow stand-in for the
// engine: the engine's output reaches the message window while it computes,
// a second run is refused meanwhile, Cancel ends the engine and shows
// nothing of its partial results, and whatever keeps a run from starting is
// told in a message box.
#include <signal.h>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/forms/Simmessage.h"
#include "gui/forms/simulation_controller.h"
#include "gui/model/density_list.h"
#include "gui/model/settings_document.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/unsaved_changes.h"
#include "gui/run/run_error.h"
#include "gui/run/run_lock.h"
#include "tests/gui_forms/scripted_dialogs.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/silica_run_inputs.h"

namespace korvane {
namespace {

using testing::kSilicaSettings;
using testing::ReadFile;
using testing::ScriptedDialogs;
using testing::SilicaRunModels;
using testing::TempFolder;
using testing::WriteFile;

constexpr int kRunTimeout_ms = 30000;

struct ShownResults {
    std::vector<std::string> names;
    std::filesystem::path folder;
    int scroll_position = -1;  // of the output memo when the results came
};

bool ProgramFolderFree(const std::filesystem::path& folder) {
    try {
        RunLock::Acquire(folder);
        return true;
    } catch (const RunError&) {
        return false;
    }
}

bool ProcessGone(pid_t pid) {
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

// A program folder with the slow engine as "Sintrel", the models of the
// windows, a message window and a run controller over them.
class Bench : public SilicaRunModels {
public:
    Bench() {
        messages.resize(600, 450);
        messages.show();
    }

    void InstallSlowEngine(int lines, int pause_ms) {
        std::filesystem::create_symlink(SLOW_ENGINE, program / "Sintrel");
        WriteFile(program / "slow_engine.txt",
                  std::to_string(lines) + " " + std::to_string(pause_ms) + "\n");
    }

    pid_t EnginePid() const { return std::stoi(ReadFile(program / "engine.pid")); }
    QString Output() { return messages.SimStdout().toPlainText(); }
    QString Errors() { return messages.SimStderr().toPlainText(); }

    TFormSimMsg messages;
    ScriptedDialogs dialogs;
    std::vector<std::string> marks;
    std::vector<ShownResults> shown;
    std::vector<SimulationOutcome> outcomes;
    SimulationController controller{
        RunSetup{settings, run_folder, parameters, target},
        SimulationPeers{
            .messages = messages,
            .progress = [this](std::string_view mark) { marks.emplace_back(mark); },
            .show_results =
                [this](const std::vector<std::string>& names, const std::filesystem::path& folder) {
                    shown.push_back(
                        {names, folder, messages.SimStdout().verticalScrollBar()->value()});
                }},
        dialogs};

    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void RecordOutcomes() {
        QObject::connect(&controller, &SimulationController::RunEnded, &controller,
                         [this](SimulationOutcome outcome) { outcomes.push_back(outcome); });
    }
};

}  // namespace

class SimulationControllerTest : public QObject {
    Q_OBJECT

private slots:
    void theEngineOutputArrivesLiveAndCancelEndsTheRun();
    void aRunThatEndsFillsTheMessagesAndThenShowsTheResults();
    void runsThatCannotStartAreToldInAMessageBox();
    void theSlabBudgetWarningIsShownAndTheRunGoesOn();
};

void SimulationControllerTest::theEngineOutputArrivesLiveAndCancelEndsTheRun() {
    Bench bench;
    bench.RecordOutcomes();
    bench.InstallSlowEngine(/*lines=*/1000, /*pause_ms=*/20);
    bench.messages.SimStdout().setPlainText("the last run's output");
    bench.messages.SimStderr().setPlainText("the last run's errors");
    // A result of the last good run, which the results window may read again.
    WriteFile(bench.run_folder.Path() / "79.teng", "1 1\n");

    QVERIFY(bench.controller.Start(nullptr));
    QVERIFY(bench.controller.Running());
    QVERIFY(bench.controller.EngineRunning());
    // The memos start empty for this run, and say what goes on.
    QCOMPARE(bench.Output(), QString("Wating for calculation...\n"));
    QCOMPARE(bench.Errors(), QString());
    QVERIFY(!ProgramFolderFree(bench.program.Path()));

    // The engine's lines come while it computes, each once, in order.
    QTRY_VERIFY_WITH_TIMEOUT(bench.Output().contains("step 12\n"), kRunTimeout_ms);
    QVERIFY(bench.controller.EngineRunning());
    const QString live = bench.Output();
    QVERIFY(live.startsWith("Wating for calculation...\nstep 1\nstep 2\nstep 3\n"));
    QCOMPARE(live.count("step 5\n"), 1);

    // No second run while this one goes on.
    const pid_t engine = bench.EnginePid();
    QVERIFY(!bench.controller.Start(nullptr));
    QCOMPARE(bench.EnginePid(), engine);
    QVERIFY(bench.dialogs.errors.isEmpty());

    bench.controller.Cancel();
    QVERIFY(!bench.controller.Running());
    QVERIFY(ProcessGone(engine));
    QVERIFY(bench.Output().endsWith("\nSimulation cancelled.\n"));
    QVERIFY(bench.Output().startsWith(live));
    QCOMPARE(bench.outcomes, std::vector<SimulationOutcome>{SimulationOutcome::Cancelled});
    // Nothing of the partial result is shown or copied for the results
    // window; the folder is free for the next run.
    QVERIFY(bench.shown.empty());
    QVERIFY(!std::filesystem::exists(bench.run_folder.Path() / "14.teng"));
    QCOMPARE(ReadFile(bench.run_folder.Path() / "79.teng"), std::string("1 1\n"));
    QVERIFY(ProgramFolderFree(bench.program.Path()));
    QVERIFY(bench.dialogs.errors.isEmpty());

    // The output stops growing: no timer reads on.
    const QString after_cancel = bench.Output();
    QTest::qWait(3 * kEnginePollInterval_ms);
    QCOMPARE(bench.Output(), after_cancel);
}

void SimulationControllerTest::aRunThatEndsFillsTheMessagesAndThenShowsTheResults() {
    Bench bench;
    bench.RecordOutcomes();
    constexpr int kLines = 60;
    bench.InstallSlowEngine(kLines, /*pause_ms=*/1);
    // An old result the run clears, and one it cannot clear.
    std::filesystem::create_directories(bench.program / "spc");
    WriteFile(bench.run_folder.Path() / "79.teng", "1 1\n");

    QVERIFY(bench.controller.Start(nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(!bench.controller.Running(), kRunTimeout_ms);
    QCOMPARE(bench.outcomes, std::vector<SimulationOutcome>{SimulationOutcome::Completed});
    QVERIFY(bench.dialogs.errors.isEmpty());

    // The message window holds the two files as the engine wrote them.
    const std::string output = ReadFile(bench.program / "stdout.txt");
    QCOMPARE(bench.Output().toStdString(), output);
    QCOMPARE(bench.Errors().toStdString(), ReadFile(bench.program / "stderr.txt"));
    QVERIFY(bench.Errors().contains("slow engine: a line on standard error"));

    // The results come after the output was scrolled down one line per line
    // beyond the ninth (kLines + 1 lines), as far as the memo lets it go.
    QCOMPARE(bench.shown.size(), std::size_t{1});
    const ShownResults& shown = bench.shown.front();
    QCOMPARE(shown.names, (std::vector<std::string>{"Si", "O"}));
    QCOMPARE(shown.folder, bench.run_folder.Path());
    QScrollBar* scroll = bench.messages.SimStdout().verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QCOMPARE(shown.scroll_position, std::min(kLines + 1 - 9, scroll->maximum()));

    // The engine's files are copied for the results window; the old one is gone.
    QCOMPARE(ReadFile(bench.run_folder.Path() / "14.teng"), std::string("100.0 1.0\n102.0 2.0\n"));
    QVERIFY(!std::filesystem::exists(bench.run_folder.Path() / "79.teng"));
    QCOMPARE(bench.marks.back(), bench.run_folder.Path().string());
    QCOMPARE(bench.marks.front(), std::string("simulation 1"));
    QVERIFY(ProgramFolderFree(bench.program.Path()));
}

void SimulationControllerTest::runsThatCannotStartAreToldInAMessageBox() {
    struct Case {
        const char* what;
        // Spoils the bench; a lock it returns is held by "another copy"
        // until the case is checked.
        std::function<std::optional<RunLock>(Bench&)> spoil;
        QString message_part;
        // Whether the run got as far as emptying the message window.
        bool messages_emptied;
    };
    const std::vector<Case> cases = {
        {"another copy runs",
         [](Bench& bench) { return std::optional(RunLock::Acquire(bench.program.Path())); },
         QString::fromUtf8(kAnotherCopyRunningMessage.data()), false},
        {"an energy that is not a number",
         [](Bench& bench) {
             bench.parameters.Text(MainEdit::Energy) = "2 MeV";
             return std::optional<RunLock>();
         },
         "Incident Energy '2 MeV'", false},
        {"no engine in the program folder",
         [](Bench& bench) {
             std::filesystem::remove(bench.program / "Sintrel");
             return std::optional<RunLock>();
         },
         "could not be started", true},
        {"an engine input that cannot be written",
         [](Bench& bench) {
             std::filesystem::create_directories(bench.program / "strag.dat" / "in the way");
             return std::optional<RunLock>();
         },
         "strag.dat", false},
    };
    for (const Case& c : cases) {
        Bench bench;
        bench.RecordOutcomes();
        bench.InstallSlowEngine(1, 1);
        std::optional<RunLock> other = c.spoil(bench);
        bench.messages.SimStdout().setPlainText("the last run's output");

        QVERIFY2(!bench.controller.Start(nullptr), c.what);
        QVERIFY2(!bench.controller.Running(), c.what);
        QCOMPARE(bench.outcomes, std::vector<SimulationOutcome>{SimulationOutcome::Failed});
        QCOMPARE(bench.dialogs.errors.size(), 1);
        QVERIFY2(bench.dialogs.errors.front().contains(c.message_part),
                 qPrintable(QString(c.what) + ": " + bench.dialogs.errors.front()));
        QVERIFY2(!std::filesystem::exists(bench.program / "engine.pid"), c.what);
        QVERIFY(bench.shown.empty());
        if (c.messages_emptied) {
            QCOMPARE(bench.Output(), QString());
            QVERIFY(bench.Errors().contains(c.message_part));
        } else {
            QCOMPARE(bench.Output(), QString("the last run's output"));
        }
        other.reset();
        QVERIFY2(ProgramFolderFree(bench.program.Path()), c.what);
    }
}

void SimulationControllerTest::theSlabBudgetWarningIsShownAndTheRunGoesOn() {
    Bench bench;
    bench.InstallSlowEngine(1, 1);
    bench.target.ApplySettings(
        SettingsDocument::Parse(std::string(kSilicaSettings) + "Thick 0 2000000 2.2 1\n"));
    QVERIFY(bench.controller.Start(nullptr));
    QCOMPARE(bench.dialogs.informed, QStringList{QString::fromUtf8(kSlabLimitWarning.data())});
    QTRY_VERIFY_WITH_TIMEOUT(!bench.controller.Running(), kRunTimeout_ms);
    QCOMPARE(bench.shown.size(), std::size_t{1});
    QVERIFY(bench.dialogs.errors.isEmpty());
}

}  // namespace korvane

QTEST_MAIN(korvane::SimulationControllerTest)
#include "simulation_controller_test.moc"
