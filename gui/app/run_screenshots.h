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
// With a measured spectrum: the comparison chart, the Summation window and
// the chart's exports.
inline constexpr const char* kComparisonScreenshot = "comparison.png";
inline constexpr const char* kSummationScreenshot = "summation.png";
inline constexpr const char* kComparisonCsv = "comparison.csv";
inline constexpr const char* kComparisonSvg = "comparison.svg";
// Then a fit of the first layer's areal density and the charge within the
// two regions, from 80 % and 120 % of their values: the Fit window and the
// energy chart with the fit and its residuals.
inline constexpr const char* kFitScreenshot = "fit.png";
inline constexpr const char* kFitResultsScreenshot = "fit-results.png";
// The Cross Sections window on a folder "r33" of two made-up tables (one of
// them unreadable), the first given to the first isotope of the target, and
// the target window's Correction tab showing it.
inline constexpr const char* kCrossSectionsScreenshot = "cross-sections.png";
inline constexpr const char* kTargetCorrectionScreenshot = "target-correction.png";
// The main window with an incident energy typed beyond what the engine reads
// (1E307 keV): the value marked and the reason in the status line.
inline constexpr const char* kMainOutOfRangeScreenshot = "main-out-of-range.png";

// Starts the run once the event loop runs. A run that has not ended after
// `time_limit_ms` (a message box waiting for a click nobody gives) ends the
// program with exit status 1; so does a run that fails or cannot start.
//
// With a measured spectrum (a channel file): after the run it is loaded as
// the user loads it (the channel question answered Yes), smoothed, two
// regions are marked on the Energy Spectra chart (the heavy element's peak
// and the substrate's plateau, by the chart's own x range), the chart is
// exported as CSV and SVG, and the comparison and Summation windows are saved.
void ScreenshotRun(KorvaneApplication& korvane, const QString& folder, int time_limit_ms,
                   const QString& measured_file = {});

}  // namespace korvane
