#include "gui/model/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

// An edge closer than this to the far screen edge leaves too little of the
// window to grab...
constexpr std::int64_t kMinimumVisible_px = 50;
// ...and is moved this far back from it.
constexpr std::int64_t kReturnDistance_px = 100;

// Placement lines carry the key in a field of this width.
constexpr std::size_t kPlacementKeyWidth = 17;

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::int64_t KeepEdge(std::int64_t edge_px, std::int64_t screen_extent_px) {
    if (screen_extent_px < edge_px + kMinimumVisible_px)
        return screen_extent_px - kReturnDistance_px;
    return edge_px;
}

// The last line of that key that has all of its values.
const SettingsLine* CompleteLine(const SettingsDocument& document, std::string_view key,
                                 std::size_t value_count) {
    const SettingsLine* line = document.Last(key);
    if (!line || line->WordCount() < value_count + 1) return nullptr;
    return line;
}

PlacementKind KindOf(std::string_view key) {
    for (const PlacementEntry& entry : kPlacementEntries) {
        if (entry.key == key) return entry.kind;
    }
    throw std::invalid_argument("Unknown window placement key: " + std::string(key));
}

}  // namespace

WindowPlacement KeepOnScreen(WindowPlacement placement, ScreenSize screen) {
    placement.left_px = ClampToInt(KeepEdge(placement.left_px, screen.width_px));
    placement.top_px = ClampToInt(KeepEdge(placement.top_px, screen.height_px));
    return placement;
}

std::optional<WindowPlacement> ReadWindowPlacement(const SettingsDocument& document,
                                                   std::string_view key, ScreenSize screen) {
    const SettingsLine* line = CompleteLine(document, key, 4);
    if (!line) return std::nullopt;
    WindowPlacement placement{ClampToInt(line->Integer(1)), ClampToInt(line->Integer(2)),
                              ClampToInt(line->Integer(3)), ClampToInt(line->Integer(4))};
    return KeepOnScreen(placement, screen);
}

std::optional<WindowPlacement> ReadWindowPosition(const SettingsDocument& document,
                                                  std::string_view key, ScreenSize screen) {
    const SettingsLine* line = CompleteLine(document, key, 2);
    if (!line) return std::nullopt;
    WindowPlacement placement{ClampToInt(line->Integer(1)), ClampToInt(line->Integer(2)), 0, 0};
    return KeepOnScreen(placement, screen);
}

std::optional<int> ReadPaneWidth(const SettingsDocument& document, std::string_view key) {
    const SettingsLine* line = CompleteLine(document, key, 1);
    if (!line) return std::nullopt;
    return ClampToInt(line->Integer(1));
}

void WindowPlacementStore::Store(std::string_view key, PlacementKind kind,
                                 const WindowPlacement& placement) {
    if (KindOf(key) != kind) {
        throw std::invalid_argument("Window placement key of another kind: " + std::string(key));
    }
    placements_.insert_or_assign(std::string(key), placement);
}

void WindowPlacementStore::SetPlacement(std::string_view key, const WindowPlacement& placement) {
    Store(key, PlacementKind::Rectangle, placement);
}

void WindowPlacementStore::SetPosition(std::string_view key, int left_px, int top_px) {
    Store(key, PlacementKind::Position, {left_px, top_px, 0, 0});
}

void WindowPlacementStore::SetPaneWidth(std::string_view key, int width_px) {
    Store(key, PlacementKind::PaneWidth, {0, 0, width_px, 0});
}

std::optional<WindowPlacement> WindowPlacementStore::Get(std::string_view key) const {
    auto found = placements_.find(key);
    if (found == placements_.end()) return std::nullopt;
    return found->second;
}

void WindowPlacementStore::Write(SettingsTextWriter& writer) const {
    for (const PlacementEntry& entry : kPlacementEntries) {
        const std::optional<WindowPlacement> placement = Get(entry.key);
        if (!placement) continue;
        const std::string left = FormatInteger(placement->left_px);
        const std::string top = FormatInteger(placement->top_px);
        const std::string width = FormatInteger(placement->width_px);
        const std::string height = FormatInteger(placement->height_px);
        switch (entry.kind) {
            case PlacementKind::Rectangle:
                writer.Line(entry.key, kPlacementKeyWidth, {left, top, width, height});
                break;
            case PlacementKind::Position:
                writer.Line(entry.key, kPlacementKeyWidth, {left, top});
                break;
            case PlacementKind::PaneWidth:
                writer.Line(entry.key, kPlacementKeyWidth, {width});
                break;
        }
    }
}

}  // namespace korvane
