#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"

// Where the windows sit on the screen: the placement lines of the settings
// file, the rule that keeps a restored window reachable, and the placements
// to write back.
namespace korvane {

struct ScreenSize {
    int width_px = 0;
    int height_px = 0;
};

struct WindowPlacement {
    int left_px = 0;
    int top_px = 0;
    int width_px = 0;
    int height_px = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// What a placement line carries.
enum class PlacementKind {
    Rectangle,  // left, top, width, height
    Position,   // left, top
    PaneWidth,  // the width of a pane inside a window
};

struct PlacementEntry {
    std::string_view key;
    PlacementKind kind;
};

// Every placement line, in the order the settings file holds them.
inline constexpr std::array<PlacementEntry, 11> kPlacementEntries{{
    {"MainForm", PlacementKind::Rectangle},
    {"FormTarget", PlacementKind::Rectangle},
    {"FormTargetPanel4", PlacementKind::PaneWidth},
    {"FormGraph", PlacementKind::Rectangle},
    {"PeriodicTable", PlacementKind::Rectangle},
    {"SetExpDataDlg", PlacementKind::Position},
    {"ScaleForm", PlacementKind::Rectangle},
    {"ReadExpDataForm", PlacementKind::Rectangle},
    {"Summation", PlacementKind::Rectangle},
    {"DensityForm", PlacementKind::Rectangle},
    {"FormSimMsg", PlacementKind::Rectangle},
}};

// A window restored with its left edge less than 50 pixels from the right
// screen edge (or beyond it) moves to 100 pixels from that edge; the same
// holds for the top edge against the bottom. Width and height are kept.
WindowPlacement KeepOnScreen(WindowPlacement placement, ScreenSize screen);

// The saved placement of a window (a Rectangle key) with the rule applied;
// nothing when the document has no complete line for the key.
std::optional<WindowPlacement> ReadWindowPlacement(const SettingsDocument& document,
                                                   std::string_view key, ScreenSize screen);

// The saved left and top of a window stored by position only (a Position key)
// with the rule applied; width and height come back as 0.
std::optional<WindowPlacement> ReadWindowPosition(const SettingsDocument& document,
                                                  std::string_view key, ScreenSize screen);

// The saved width of a pane (a PaneWidth key).
std::optional<int> ReadPaneWidth(const SettingsDocument& document, std::string_view key);

// The placements to write: each window reports its own; a window that has not
// reported is left out of the file (its next start keeps its design place).
class WindowPlacementStore {
public:
    // Throws std::invalid_argument when key is not a placement key of that kind.
    void SetPlacement(std::string_view key, const WindowPlacement& placement);
    void SetPosition(std::string_view key, int left_px, int top_px);
    void SetPaneWidth(std::string_view key, int width_px);

    std::optional<WindowPlacement> Get(std::string_view key) const;

    // The placement lines, in file order.
    void Write(SettingsTextWriter& writer) const;

private:
    void Store(std::string_view key, PlacementKind kind, const WindowPlacement& placement);

    std::map<std::string, WindowPlacement, std::less<>> placements_;
};

}  // namespace korvane
