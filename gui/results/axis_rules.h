#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/results/element_slots.h"
#include "gui/results/series.h"
#include "gui/results/zoom_history.h"

// How the results window sets its axes (it never lets the charts choose).
namespace korvane {

// "Reset Zoom" on an energy chart: the x range of the shown series; the
// yield from 0.001 with a logarithmic axis ("Log" checked) or from -0.01,
// up to the largest shown yield times 1.05 twice. Nothing when no shown
// series holds a point (the axes stay as they are).
std::optional<AxisLimits> EnergyResetLimits(const std::vector<const Series*>& shown_series,
                                            bool log_axis);

// "Reset Zoom" on a composition chart: depth from 0 to the largest depth of
// all its series (0 without any point), composition from -0.01 to 1.05.
AxisLimits CompositionResetLimits(const std::vector<const Series*>& all_series);

// After a depth profile is loaded: while the chart's bottom axis still has
// equal minimum and maximum (it was never set), the axes become depth 0 to
// the largest depth of all series and composition 0 to 1.05. Nothing when the
// axis is set already or no series holds a point.
std::optional<AxisLimits> CompositionAxesWhenUnset(const AxisLimits& current,
                                                   const std::vector<const Series*>& all_series);

// The yield axis after "Log" is switched: logarithmic from 0.1, or linear
// from 0. Its maximum is left as it is.
struct YieldAxisSwitch {
    bool logarithmic = false;
    double minimum = 0.0;
    friend bool operator==(const YieldAxisSwitch&, const YieldAxisSwitch&) = default;
};
YieldAxisSwitch LogAxisSwitch(bool log_checked);

// "PointerSize" item (0 to 3) clicked: the experimental points of the active
// energy tab get item + 1 pixels. Nothing on the composition tabs or when the
// main window's keV per channel is 0 or not a number.
std::optional<int> PointerSizePixels(int item, ResultsTab active_tab,
                                     const std::string& kev_per_channel_text);

}  // namespace korvane
