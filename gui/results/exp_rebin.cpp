#include "gui/results/exp_rebin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/model/number_text.h"
#include "gui/model/target_number_text.h"
#include "gui/results/exp_fields.h"

namespace korvane {
namespace {

// The part of interval i's count that falls into [lo, hi).
double IntervalShare(const SeriesPoint& from, const SeriesPoint& to, double lo, double hi) {
    const double left = std::min(from.x, to.x);
    const double right = std::max(from.x, to.x);
    if (left == right) return lo <= left && left < hi ? to.y : 0.0;
    const double overlap = std::min(right, hi) - std::max(left, lo);
    if (overlap <= 0.0) return 0.0;
    return to.y * overlap / (right - left);
}

// Bins one either side of the computed ones are visited as well, so that no
// bin an interval touches is missed through rounding of x / w.
constexpr double kRoundingMarginBins = 1.0;

// The index (from 0) of the bin that holds x, moved by the margin and held
// within [0, count - 1]; computed in floating point first, so that no x
// lying far outside the range overflows the integer.
long long ClampedBin(double x, double width_keV, double first_k, double margin, long long count) {
    const double bin = std::floor(x / width_keV) - first_k + margin;
    return static_cast<long long>(std::clamp(bin, 0.0, static_cast<double>(count - 1)));
}

// Bin indices are whole numbers of at most 2^53 in size: every one of them is
// exact in a double and far inside the range of the integer they become.
constexpr double kMaxBinIndex = 9007199254740992.0;  // 2^53

bool WholeBinIndex(double k) {
    return std::isfinite(k) && std::fabs(k) <= kMaxBinIndex;
}

}  // namespace

double RebinCounts(const std::vector<SeriesPoint>& points, double lo, double hi) {
    double counts = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        counts += IntervalShare(points[i], points[i + 1], lo, hi);
    }
    return counts;
}

std::vector<SeriesPoint> CopyBins(const std::vector<SeriesPoint>& points, double width_keV) {
    if (!(width_keV > 0.0) || !std::isfinite(width_keV)) {
        throw ExpDataError("The channel width " + FormatFixed(width_keV, 6) +
                           " keV must be greater than 0");
    }
    const bool all_finite = std::all_of(points.begin(), points.end(), [](const SeriesPoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
    if (!all_finite) throw ExpDataError("An energy or count is not a finite number");
    std::vector<SeriesPoint> bins;
    if (points.empty() || points.back().x < points.front().x) return bins;
    const double first_k = std::trunc(points.front().x / width_keV) - 1.0;
    const double last_k = std::trunc(points.back().x / width_keV) + 1.0;
    if (!WholeBinIndex(first_k) || !WholeBinIndex(last_k)) {
        throw ExpDataError("The energies " + FormatGeneral(points.front().x) + " to " +
                           FormatGeneral(points.back().x) +
                           " keV lie too far from 0 for channels of " + FormatGeneral(width_keV) +
                           " keV");
    }
    if (last_k - first_k + 1.0 > static_cast<double>(kMaxCopyBins)) {
        throw ExpDataError("The energies " + FormatFixed(points.front().x, 6) + " to " +
                           FormatFixed(points.back().x, 6) + " keV need more than " +
                           std::to_string(kMaxCopyBins) + " channels of " +
                           FormatFixed(width_keV, 6) + " keV");
    }
    const auto first = static_cast<long long>(first_k);
    const auto count = static_cast<long long>(last_k - first_k) + 1;
    auto lo_of = [&](long long bin) { return width_keV * static_cast<double>(first + bin); };

    std::vector<double> sums(static_cast<std::size_t>(count), 0.0);
    // Each interval adds to the bins it reaches, in interval order, so every
    // bin sums the same terms in the same order as RebinCounts.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const SeriesPoint& from = points[i];
        const SeriesPoint& to = points[i + 1];
        const double left = std::min(from.x, to.x);
        const double right = std::max(from.x, to.x);
        if (right < lo_of(0) || left >= lo_of(count)) continue;
        const long long lowest = ClampedBin(left, width_keV, first_k, -kRoundingMarginBins, count);
        const long long highest = ClampedBin(right, width_keV, first_k, kRoundingMarginBins, count);
        for (long long bin = lowest; bin <= highest; ++bin) {
            sums[static_cast<std::size_t>(bin)] +=
                IntervalShare(from, to, lo_of(bin), lo_of(bin + 1));
        }
    }
    bins.reserve(sums.size());
    for (long long bin = 0; bin < count; ++bin) {
        bins.push_back({(lo_of(bin) + lo_of(bin + 1)) / 2.0, sums[static_cast<std::size_t>(bin)]});
    }
    return bins;
}

}  // namespace korvane
