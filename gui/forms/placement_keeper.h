#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/settings_document.h"
#include "gui/model/window_placement.h"

// Puts each window where the default settings file last saw it, and tells
// the placement store where the windows are before the file is written.
namespace korvane {

class PlacementKeeper : public QObject {
    Q_OBJECT

public:
    // `defaults`: the default settings file as it was at start-up (nothing
    // when there was none); `screen`: the size of the primary screen.
    PlacementKeeper(WindowPlacementStore& store, std::optional<SettingsDocument> defaults,
                    ScreenSize screen);

    // Moves (and for full placements resizes) the window as its line in the
    // default file says, and keeps track of it. Throws std::invalid_argument
    // for a key that carries no window placement.
    void Track(QWidget& window, std::string_view key);

    // Stores the placement of every tracked window that has been placed from
    // the file or shown at least once; the others keep their design place.
    void RecordAll();

    bool HadDefaultFile() const { return defaults_.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tracked {
        QPointer<QWidget> window;
        std::string key;
        PlacementKind kind;
        bool placed = false;
    };

    WindowPlacementStore& store_;
    std::optional<SettingsDocument> defaults_;
    ScreenSize screen_;
    std::vector<Tracked> tracked_;
};

// The size of the primary screen in pixels.
ScreenSize PrimaryScreenSize();

}  // namespace korvane
