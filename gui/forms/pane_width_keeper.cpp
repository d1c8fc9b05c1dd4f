#include "gui/forms/pane_width_keeper.h"

#include <QEvent>
#include <stdexcept>

namespace korvane {
namespace {

bool IsPaneWidthKey(std::string_view key) {
    for (const PlacementEntry& entry : kPlacementEntries) {
        if (entry.key == key) return entry.kind == PlacementKind::PaneWidth;
    }
    return false;
}

}  // namespace

PaneWidthKeeper::PaneWidthKeeper(WindowPlacementStore& store, std::string_view key, QWidget& pane)
    : QObject(&pane), store_(store), key_(key), pane_(&pane) {
    if (!IsPaneWidthKey(key)) {
        throw std::invalid_argument("No pane width is kept under the key " + std::string(key));
    }
    pane.installEventFilter(this);
}

void PaneWidthKeeper::Placed(int width_px) {
    store_.SetPaneWidth(key_, width_px);
}

bool PaneWidthKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pane_ && event->type() == QEvent::Resize && pane_->isVisible()) {
        store_.SetPaneWidth(key_, pane_->width());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvane
