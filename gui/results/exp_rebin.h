#pragma once

#include <cstddef>
#include <vector>

#include "gui/results/series.h"

// Re-binning a measured spectrum onto the detector's channel width. The
// points (x[i], y[i]) are read as a histogram: the interval from x[i] to
// x[i + 1] holds the count y[i + 1] (so y[0] is never used), spread evenly
// over the interval.
namespace korvane {

// The energy copy holds at most this many bins; a wider range is refused.
inline constexpr std::size_t kMaxCopyBins = 10'000'000;

// The counts that fall between lo and hi (keV): every interval adds its count
// times the fraction of its length inside [lo, hi]. An interval of zero
// length (a repeated x) adds its whole count when its x lies in [lo, hi), so
// that of two neighbouring bins exactly one takes it. An interval whose
// points fall (x[i + 1] < x[i]) is taken from the smaller x to the larger.
double RebinCounts(const std::vector<SeriesPoint>& points, double lo, double hi);

// The bins of the energy copy for a channel width w (keV): for every integer
// k from trunc(x[0] / w) - 1 to trunc(x[n - 1] / w) + 1, the bin from w k to
// w (k + 1) as (centre, RebinCounts). No bins when there are no points or the
// last x lies below the first. Throws ExpDataError when w is not a positive
// number, when a point is not finite, when x[0] / w or x[n - 1] / w lies
// beyond 2^53 (no bin index may overflow its integer), or when the range
// needs more than kMaxCopyBins bins.
std::vector<SeriesPoint> CopyBins(const std::vector<SeriesPoint>& points, double width_keV);

}  // namespace korvane
