#include "gui/results/exp_draw.h"

#include <system_error>

#include "gui/results/exp_copy.h"

namespace korvane {
namespace {

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::vector<SeriesPoint>> ExpSeriesPoints(const ExpSlot& slot, std::size_t tab,
                                                        int smoothing, const YieldScale& scale) {
    if (tab >= slot.boxes.size() || !slot.boxes[tab].visible) return std::nullopt;
    if (!IsFile(slot.energy_copy)) return std::nullopt;
    if (tab == kExpDetailTab && !IsFile(slot.source_file)) return std::nullopt;
    return ReadExpCopyPoints(slot.energy_copy, slot.copy_header_lines, smoothing, scale);
}

}  // namespace korvane
