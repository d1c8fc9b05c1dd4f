#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

// A measured spectrum as a fit uses it: raw counts (no dose rescaling) at
// channel numbers or energies, in the formats the desktop program reads.
namespace korvane::fit {

enum class XAxis { Channel, Energy };

struct MeasuredSpectrum {
    std::filesystem::path file;
    XAxis axis = XAxis::Channel;
    std::vector<double> x;       // channel numbers, or energies in keV
    std::vector<double> counts;  // counts of each point
};

// Reads the file. The header lines are counted as the desktop program counts
// them unless `header_lines` gives their number. Throws FitError naming the
// file (and the point) when it cannot be read, has no data, or holds a value
// that is not finite, a negative count, or x values that do not rise.
MeasuredSpectrum ReadMeasuredSpectrum(const std::filesystem::path& file, XAxis axis,
                                      std::optional<int> header_lines = std::nullopt);

// A spectrum given in memory; checked as a file is. `file` only names it in
// messages.
MeasuredSpectrum CheckedMeasuredSpectrum(MeasuredSpectrum spectrum);

// An interval of the x axis, in channels or keV as `unit` says.
struct FitRange {
    double from = 0.0;
    double to = 0.0;
    XAxis unit = XAxis::Channel;
};

// The points whose x lies in any of the ranges (ends included), in order.
// Ranges in keV on a channel spectrum are placed with the given calibration
// (a channel counts when the middle of its energy bin lies in the range).
// Throws FitError when the ranges are empty, reversed, or hold no point.
std::vector<std::size_t> PointsInRanges(const MeasuredSpectrum& spectrum,
                                        const std::vector<FitRange>& ranges,
                                        double gain_keV_per_channel, double offset_channel);

}  // namespace korvane::fit
