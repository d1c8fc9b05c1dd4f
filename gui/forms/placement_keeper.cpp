#include "gui/forms/placement_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>

namespace korvane {
namespace {

PlacementKind KindOfKey(std::string_view key) {
    for (const PlacementEntry& entry : kPlacementEntries) {
        if (entry.key == key && entry.kind != PlacementKind::PaneWidth) return entry.kind;
    }
    throw std::invalid_argument("No window placement is kept under the key " + std::string(key));
}

}  // namespace

ScreenSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {screen->geometry().width(), screen->geometry().height()};
}

PlacementKeeper::PlacementKeeper(WindowPlacementStore& store,
                                 std::optional<SettingsDocument> defaults, ScreenSize screen)
    : store_(store), defaults_(std::move(defaults)), screen_(screen) {}

void PlacementKeeper::Track(QWidget& window, std::string_view key) {
    Tracked tracked{&window, std::string(key), KindOfKey(key)};
    if (defaults_) {
        if (tracked.kind == PlacementKind::Rectangle) {
            if (const std::optional<WindowPlacement> placement =
                    ReadWindowPlacement(*defaults_, key, screen_)) {
                window.move(placement->left_px, placement->top_px);
                window.resize(placement->width_px, placement->height_px);
                tracked.placed = true;
            }
        } else if (const std::optional<WindowPlacement> position =
                       ReadWindowPosition(*defaults_, key, screen_)) {
            window.move(position->left_px, position->top_px);
            tracked.placed = true;
        }
    }
    window.installEventFilter(this);
    tracked_.push_back(std::move(tracked));
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        for (Tracked& tracked : tracked_) {
            if (tracked.window == watched) tracked.placed = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlacementKeeper::RecordAll() {
    for (const Tracked& tracked : tracked_) {
        if (!tracked.window || !tracked.placed) continue;
        const QWidget& window = *tracked.window;
        if (tracked.kind == PlacementKind::Rectangle) {
            store_.SetPlacement(tracked.key,
                                {window.x(), window.y(), window.width(), window.height()});
        } else {
            store_.SetPosition(tracked.key, window.x(), window.y());
        }
    }
}

}  // namespace korvane
