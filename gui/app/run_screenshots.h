#pragma once

#include <QString>

// Pictures of a whole simulation run, for looking at the program without
// sitting in front of it: once the windows are up, the run starts as the
// target window's "Simulation" button starts it; the target window is saved
// while the engine computes, and when the run has ended the main window, the
// target window, the message window and each tab of the results window are
// saved as PNG files into a folder. Then the program closes as the user
// would close it.
namespace korvane {

class KorvaneApplication;

// File names in the folder.
inline constexpr const char* kMainScreenshot = "main.png";
inline constexpr const char* kTargetRunningScreenshot = "target-running.png";
inline constexpr const char* kTargetScreenshot = "target.png";
inline constexpr const char* kMessagesScreenshot = "messages.png";
// Followed by the tab's number and name: "results-1-detail.png".
inline constexpr const char* kResultsScreenshotPrefix = "results-";

// Starts the run once the event loop runs. A run that has not ended after
// `time_limit_ms` (a message box waiting for a click nobody gives) ends the
// program with exit status 1; so does a run that fails or cannot start.
void ScreenshotRun(KorvaneApplication& korvane, const QString& folder, int time_limit_ms);

}  // namespace korvane
