#pragma once

class QLabel;
class QProgressBar;
class QPushButton;

// What the target window shows beside its "Simulation" button while the
// engine computes: a busy bar, a line of status text and a "Cancel" button.
namespace korvane {

struct SimulationRunControls {
    QPushButton* ButtonCancel = nullptr;
    QProgressBar* RunBusy = nullptr;
    QLabel* RunStatus = nullptr;
};

// Texts of the status line.
inline constexpr const char* kRunningStatus = "Simulation running...";
inline constexpr const char* kCancelledStatus = "Simulation cancelled.";
inline constexpr const char* kFailedStatus = "Simulation failed.";
inline constexpr const char* kFinishedStatus = "Simulation finished.";

// Creates the controls in the layout of the simulation button's row, just
// before the button; the busy bar and the "Cancel" button start hidden.
// Throws std::logic_error when the button is not placed in a row layout.
SimulationRunControls AddSimulationRunControls(QPushButton& simulation_button);

// Shows the controls for a run going on or not; "Cancel" acts only while the
// engine computes.
void ShowRunState(const SimulationRunControls& controls, QPushButton& simulation_button,
                  bool running, bool engine_running);

}  // namespace korvane
