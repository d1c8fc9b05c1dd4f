#include "gui/forms/graph_zoom_history.h"

namespace korvane {

namespace {

GraphAxisLimits Truncated(double bottom_min, double bottom_max, double left_min, double left_max) {
    return {static_cast<int>(bottom_min), static_cast<int>(bottom_max), static_cast<int>(left_min),
            static_cast<int>(left_max)};
}

}  // namespace

void GraphZoomHistory::Reset(double bottom_min, double bottom_max, double left_min,
                             double left_max) {
    position_ = 0;
    entries_[0] = Truncated(bottom_min, bottom_max, left_min, left_max);
}

void GraphZoomHistory::Record(double bottom_min, double bottom_max, double left_min,
                              double left_max) {
    constexpr int kLastFreePosition = kEntryCount - 2;
    if (position_ > kLastFreePosition) {
        for (int i = 0; i < kEntryCount - 1; ++i) entries_[i] = entries_[i + 1];
        position_ = kLastFreePosition;
    }
    ++position_;
    entries_[position_] = Truncated(bottom_min, bottom_max, left_min, left_max);
}

bool GraphZoomHistory::Undo() {
    if (position_ < 1) return false;
    --position_;
    return true;
}

}  // namespace korvane
