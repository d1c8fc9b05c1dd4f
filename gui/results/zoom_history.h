#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The views of a chart the user can go back to with "Undo Zoom".
namespace korvane {

// The four axis limits of a chart.
struct AxisLimits {
    double bottom_min = 0.0;
    double bottom_max = 0.0;
    double left_min = 0.0;
    double left_max = 0.0;
    friend bool operator==(const AxisLimits&, const AxisLimits&) = default;
};

// Ten views: entry 0 the view after the last reset (or the oldest view kept),
// entry Position() the view the chart shows. Views are kept in whole units,
// truncated toward zero (a zoom to 512.7 .. 698.4 keV comes back as
// 512 .. 698).
class ZoomHistory {
public:
    static constexpr int kStates = 10;

    // A reset: the history starts again with this view.
    void Reset(const AxisLimits& limits);
    // A zoom has ended with these limits. When the history is full, its
    // oldest view is dropped.
    void Zoomed(const AxisLimits& limits);
    // One view back: the limits to set, or nothing when there is no earlier
    // view (then nothing changes).
    std::optional<AxisLimits> Undo();

    int Position() const { return position_; }
    const AxisLimits& Entry(int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }

private:
    std::array<AxisLimits, kStates> entries_{};
    int position_ = 0;
    // Entry 0 holds a view once the chart has been reset or zoomed.
    bool started_ = false;
};

// Truncation toward zero as the history stores limits; values beyond
// +-9E18 are held there and NaN gives 0.
double TruncatedLimit(double value);

}  // namespace korvane
