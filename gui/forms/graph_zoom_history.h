#pragma once

#include <array>

// The last ten axis states of one chart, so that zooms can be undone step by
// step. Limits are kept as whole numbers (truncated toward zero).
namespace korvane {

struct GraphAxisLimits {
    int bottom_min = 0;
    int bottom_max = 0;
    int left_min = 0;
    int left_max = 0;
};

class GraphZoomHistory {
public:
    static constexpr int kEntryCount = 10;

    // Forgets every state and starts again from the given one.
    void Reset(double bottom_min, double bottom_max, double left_min, double left_max);

    // Records the state after a zoom; the oldest entry drops out when full.
    void Record(double bottom_min, double bottom_max, double left_min, double left_max);

    // Steps back one state; false (and nothing changes) when none is left.
    bool Undo();

    const GraphAxisLimits& Current() const { return entries_[position_]; }
    int Position() const { return position_; }

private:
    std::array<GraphAxisLimits, kEntryCount> entries_{};
    int position_ = 0;
};

}  // namespace korvane
