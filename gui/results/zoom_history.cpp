#include "gui/results/zoom_history.h"

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

// Views kept after the oldest is dropped on a zoom into a full history.
constexpr int kLastPositionBeforeZoom = ZoomHistory::kStates - 2;

AxisLimits Truncated(const AxisLimits& limits) {
    return {TruncatedLimit(limits.bottom_min), TruncatedLimit(limits.bottom_max),
            TruncatedLimit(limits.left_min), TruncatedLimit(limits.left_max)};
}

}  // namespace

double TruncatedLimit(double value) {
    if (std::isnan(value)) return 0.0;
    // Below 2^63, so that the conversion stays in range.
    constexpr double kLargest = 9.0e18;
    return static_cast<double>(
        static_cast<std::int64_t>(std::trunc(std::clamp(value, -kLargest, kLargest))));
}

void ZoomHistory::Reset(const AxisLimits& limits) {
    position_ = 0;
    entries_[0] = Truncated(limits);
    started_ = true;
}

void ZoomHistory::Zoomed(const AxisLimits& limits) {
    if (!started_) {
        // The first view the chart is known to have.
        entries_[0] = Truncated(limits);
        started_ = true;
        return;
    }
    if (position_ > kLastPositionBeforeZoom) {
        std::move(entries_.begin() + 1, entries_.end(), entries_.begin());
        position_ = kLastPositionBeforeZoom;
    }
    ++position_;
    entries_[static_cast<std::size_t>(position_)] = Truncated(limits);
}

std::optional<AxisLimits> ZoomHistory::Undo() {
    if (position_ < 1) return std::nullopt;
    --position_;
    return entries_[static_cast<std::size_t>(position_)];
}

}  // namespace korvane
