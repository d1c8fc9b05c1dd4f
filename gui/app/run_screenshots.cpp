#include "gui/app/run_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <array>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/simulation_controller.h"

namespace korvane {
namespace {

constexpr int kFailureExitCode = 1;
// Time for the windows to lay out and draw before they are saved.
constexpr int kSettleDelay_ms = 700;

constexpr std::array<const char*, TFormGraph::kTabCount> kResultsTabNames{
    "energy", "detail", "depth-angstrom", "depth-atoms"};

void Save(QWidget& window, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!window.grab().save(path)) QTextStream(stderr) << "Cannot save " << path << "\n";
}

void SaveAfterRun(KorvaneApplication& korvane, const QDir& folder) {
    Save(korvane.MainForm(), folder, kMainScreenshot);
    Save(korvane.FormTarget(), folder, kTargetScreenshot);
    Save(korvane.FormSimMsg(), folder, kMessagesScreenshot);
    TFormGraph& results = korvane.FormGraph();
    const int shown_tab = results.PageResults().currentIndex();
    for (int tab = 0; tab < TFormGraph::kTabCount; ++tab) {
        results.PageResults().setCurrentIndex(tab);
        Save(results, folder,
             QString("%1%2-%3.png")
                 .arg(kResultsScreenshotPrefix)
                 .arg(tab)
                 .arg(kResultsTabNames[tab]));
    }
    results.PageResults().setCurrentIndex(shown_tab);
}

const char* OutcomeText(SimulationOutcome outcome) {
    switch (outcome) {
        case SimulationOutcome::Completed:
            return "completed";
        case SimulationOutcome::Cancelled:
            return "cancelled";
        case SimulationOutcome::Failed:
            return "failed";
    }
    return "failed";
}

}  // namespace

void ScreenshotRun(KorvaneApplication& korvane, const QString& folder_path, int time_limit_ms) {
    QDir folder(folder_path);
    folder.mkpath(".");
    auto* main_window = &korvane.MainForm();

    QObject::connect(
        &korvane.Simulation(), &SimulationController::RunEnded, main_window,
        [&korvane, folder, main_window](SimulationOutcome outcome) {
            QTextStream(stderr) << "Simulation " << OutcomeText(outcome) << "\n";
            QTimer::singleShot(
                kSettleDelay_ms, main_window, [&korvane, folder, main_window, outcome] {
                    SaveAfterRun(korvane, folder);
                    main_window->close();
                    QApplication::exit(outcome == SimulationOutcome::Completed ? 0
                                                                               : kFailureExitCode);
                });
        });

    QTimer::singleShot(kSettleDelay_ms, main_window, [&korvane, folder] {
        TFormTarget& target = korvane.FormTarget();
        target.show();
        korvane.FormSimMsg().show();
        target.Controls().ButtonSimulation->click();
        if (korvane.Simulation().EngineRunning()) Save(target, folder, kTargetRunningScreenshot);
    });

    // Every event loop ends, a message box's included.
    QTimer::singleShot(time_limit_ms, main_window, [] {
        QTextStream(stderr) << "The simulation did not end in time\n";
        QApplication::exit(kFailureExitCode);
    });
}

}  // namespace korvane
