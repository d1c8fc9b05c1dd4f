#include "gui/forms/simulation_controls.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace korvane {
namespace {

constexpr int kBusyBarWidth_px = 120;

}  // namespace

SimulationRunControls AddSimulationRunControls(QPushButton& simulation_button) {
    QWidget* row = simulation_button.parentWidget();
    auto* layout = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr;
    const int at = layout ? layout->indexOf(&simulation_button) : -1;
    if (at < 0) throw std::logic_error("the Simulation button is not placed in a row layout");
    SimulationRunControls controls;

    controls.RunStatus = new QLabel(row);
    controls.RunStatus->setObjectName("RunStatus");
    // Room for the longest status from the start, so the row does not jump.
    int status_width_px = 0;
    for (const char* status : {kRunningStatus, kCancelledStatus, kFailedStatus, kFinishedStatus}) {
        status_width_px =
            std::max(status_width_px, controls.RunStatus->fontMetrics().horizontalAdvance(status));
    }
    controls.RunStatus->setMinimumWidth(status_width_px);

    // No range: the bar only says that the engine is busy.
    controls.RunBusy = new QProgressBar(row);
    controls.RunBusy->setObjectName("RunBusy");
    controls.RunBusy->setRange(0, 0);
    controls.RunBusy->setTextVisible(false);
    controls.RunBusy->setFixedWidth(kBusyBarWidth_px);
    controls.RunBusy->hide();

    controls.ButtonCancel = new QPushButton("Cancel", row);
    controls.ButtonCancel->setObjectName("ButtonCancel");
    controls.ButtonCancel->setToolTip("End the running simulation");
    // The window shows the wait cursor while the engine computes; the way
    // out keeps the normal one.
    controls.ButtonCancel->setCursor(Qt::ArrowCursor);
    controls.ButtonCancel->hide();

    layout->insertWidget(at, controls.RunStatus);
    layout->insertWidget(at + 1, controls.RunBusy);
    layout->insertWidget(at + 2, controls.ButtonCancel);
    return controls;
}

void ShowRunState(const SimulationRunControls& controls, QPushButton& simulation_button,
                  bool running, bool engine_running) {
    simulation_button.setEnabled(!running);
    controls.RunBusy->setVisible(running);
    controls.ButtonCancel->setVisible(running);
    controls.ButtonCancel->setEnabled(engine_running);
    if (running) controls.RunStatus->setText(kRunningStatus);
}

}  // namespace korvane
