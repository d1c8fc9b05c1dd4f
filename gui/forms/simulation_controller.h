#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/forms/simulation_output_tail.h"
#include "gui/run/engine_process.h"
#include "gui/run/simulation_run.h"

class QWidget;

// The "Simulation" button's run, with the windows kept responsive: the run is
// prepared on the spot, the engine is started as a process of its own, and a
// timer asks now and then whether it has ended, adding the engine's new
// output lines to the message window meanwhile. Once the engine has ended,
// its messages fill the message window, the output scrolls into view line
// by line and the results window reads the results. A run can be cancelled
// while the engine computes: the engine is ended and nothing of its partial
// results is shown.
namespace korvane {

class Dialogs;
class TFormSimMsg;

// Shows a run's results: the element list and the folder they were copied to.
using ShowResults =
    std::function<void(const std::vector<std::string>&, const std::filesystem::path&)>;

struct SimulationPeers {
    TFormSimMsg& messages;
    // The progress marks of the run ("simulation 1", ...).
    RunProgress progress;
    ShowResults show_results;
};

enum class SimulationOutcome { Completed, Cancelled, Failed };

// Told in the output memo when the user ends the engine.
inline constexpr std::string_view kCancelledMessage = "Simulation cancelled.\n";

// How often the engine is asked whether it has ended, and its output read.
inline constexpr int kEnginePollInterval_ms = 100;

class SimulationController : public QObject {
    Q_OBJECT

public:
    SimulationController(const RunSetup& setup, SimulationPeers peers, Dialogs& dialogs,
                         QObject* parent = nullptr);
    // An engine still running is ended; the program folder is given back.
    ~SimulationController() override;

    SimulationController(const SimulationController&) = delete;
    SimulationController& operator=(const SimulationController&) = delete;

    // Starts a run. Whatever keeps it from starting (another run in this
    // program folder, a value that is not a number, a file that cannot be
    // written, an engine that cannot be started) is shown in a message box
    // over `dialog_parent`, with the program folder left as it was where the
    // run had not begun to write. True when the engine was started. A run
    // already going on is not started twice (false, nothing shown).
    bool Start(QWidget* dialog_parent);

    // Ends the engine of the run going on: "cancelled" is told in the message
    // window, no result of the run is shown, and the program folder is free
    // for the next run. Nothing happens unless the engine is running.
    void Cancel();

    // From Start until the results are shown (or the run has failed or been
    // cancelled).
    bool Running() const { return phase_ != Phase::Idle; }
    // While the engine computes (when Cancel can act).
    bool EngineRunning() const { return phase_ == Phase::EngineRunning; }

signals:
    void RunningChanged(bool running);
    void EngineRunningChanged(bool engine_running);
    void RunEnded(korvane::SimulationOutcome outcome);

private:
    enum class Phase { Idle, Starting, EngineRunning, ShowingMessages };
    // Whether a failure is also told in the message window (once the run has
    // emptied it for its own messages).
    enum class MessageMemos { Keep, Tell };

    void PollEngine();
    void EngineEnded(const EngineEnd& end);
    void ScrollStep();
    void ShowRunResults();
    // The message goes into the error memo (when told there) and into a
    // message box, which shows `box_text` instead where one is given.
    void Fail(const QString& message, MessageMemos memos, const QString& box_text = {});
    void EndRun(SimulationOutcome outcome);
    void SetPhase(Phase phase);

    RunSetup setup_;
    SimulationPeers peers_;
    Dialogs& dialogs_;
    QWidget* dialog_parent_ = nullptr;

    Phase phase_ = Phase::Idle;
    std::unique_ptr<SimulationRun> run_;
    std::optional<EngineProcess> engine_;
    std::optional<OutputFileTail> output_tail_;
    // Old result files the run could not delete (they may show up among
    // the results) and layers whose density is an estimate: told below the
    // engine's own errors.
    QString run_notes_;
    std::optional<FinishedRun> finished_;
    std::size_t scroll_steps_left_ = 0;
    QTimer poll_timer_;
    QTimer scroll_timer_;
};

}  // namespace korvane
