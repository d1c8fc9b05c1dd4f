#include "gui/results/exp_copy.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "gui/model/number_text.h"
#include "gui/results/exp_read.h"
#include "gui/results/exp_rebin.h"
#include "gui/results/exp_text_file.h"
#include "gui/results/series_loaders.h"
#include "gui/results/smoothing.h"

namespace korvane {
namespace {

// "%f": six decimals.
constexpr int kCopyDecimals = 6;

}  // namespace

int CopyHeaderLines(const std::vector<std::string>& kept_header_lines, int header_lines) {
    const std::size_t limit =
        std::min(kMaxKeptHeaderLines, static_cast<std::size_t>(std::max(header_lines, 0)));
    return static_cast<int>(std::min(kept_header_lines.size(), limit));
}

void WriteExpCopy(const std::filesystem::path& copy_path, const std::vector<SeriesPoint>& points,
                  const std::vector<std::string>& kept_header_lines, int header_lines,
                  double width_keV) {
    std::string text;
    const int header_count = CopyHeaderLines(kept_header_lines, header_lines);
    for (int i = 0; i < header_count; ++i) {
        text += kept_header_lines[static_cast<std::size_t>(i)];
        text += '\n';
    }
    for (const SeriesPoint& bin : CopyBins(points, width_keV)) {
        text += FormatFixed(bin.x, kCopyDecimals);
        text += ' ';
        text += FormatFixed(bin.y, kCopyDecimals);
        text += '\n';
    }
    WriteTextFile(copy_path, text);
}

std::vector<SeriesPoint> ReadExpCopyPoints(const std::filesystem::path& copy_path, int header_lines,
                                           int smoothing, const YieldScale& scale) {
    std::vector<SeriesPoint> points;
    std::ifstream file(copy_path, std::ios::binary);
    if (!file) return points;
    std::string line;
    int skipped = 0;
    while (skipped < header_lines && std::getline(file, line)) ++skipped;
    while (points.size() < kMaxDrawnExpPoints && std::getline(file, line)) {
        std::array<double, 2> values{};
        if (LeadingNumbers(line, values) < values.size()) continue;
        points.push_back({values[0], values[1]});
    }
    points = MovingAverage(points, std::clamp(smoothing, 0, kMaxSmoothingHalfWidth));
    for (SeriesPoint& point : points) point.y = scale.ExperimentalYield(point.x, point.y);
    return points;
}

}  // namespace korvane
