#pragma once

#include <vector>

#include "gui/results/series.h"

namespace korvane {

// The smoothing scroll bar's range: a half-width of 0 (no smoothing) to 50
// points.
inline constexpr int kMaxSmoothingHalfWidth = 50;

// Moving average over 2 * half_width + 1 points: point k becomes the mean x
// and mean y of the points k - half_width to k + half_width that exist (fewer
// at both ends). A half-width of 0 or less leaves the points as they are.
std::vector<SeriesPoint> MovingAverage(const std::vector<SeriesPoint>& points, int half_width);

}  // namespace korvane
