#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/results/series.h"
#include "gui/results/yield_scale.h"

// The energy copy of a measured spectrum (exp_NN.eng in the result folder):
// its kept header lines, then one line "%f %f" per channel of the detector's
// width, bin centre (keV) and counts. The charts draw measured spectra from
// these copies.
namespace korvane {

// At most this many points of a copy are drawn.
inline constexpr std::size_t kMaxDrawnExpPoints = 10000;

// WriteExpCopy: the header lines (at most ten and at most header_lines of
// them) and the points re-binned to width_keV (CopyBins). The file is
// replaced. Throws ExpDataError when the bins cannot be made or the file
// cannot be written; an older copy is then left as it was.
void WriteExpCopy(const std::filesystem::path& copy_path, const std::vector<SeriesPoint>& points,
                  const std::vector<std::string>& kept_header_lines, int header_lines,
                  double width_keV);

// The number of header lines WriteExpCopy puts at the top of the copy.
int CopyHeaderLines(const std::vector<std::string>& kept_header_lines, int header_lines);

// The data side of drawing a copy: after `header_lines` lines, every line
// that starts with two numbers is a point (at most kMaxDrawnExpPoints);
// the points are smoothed with a moving average of half-width `smoothing`
// (the scroll bar's position, 0 to 50) and then scaled as experimental
// yields (below the scale's energy position, by its smoothed energy). A copy
// that does not exist gives no points.
std::vector<SeriesPoint> ReadExpCopyPoints(const std::filesystem::path& copy_path, int header_lines,
                                           int smoothing, const YieldScale& scale);

}  // namespace korvane
