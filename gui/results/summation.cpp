#include "gui/results/summation.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>

#include "gui/model/number_text.h"
#include "gui/results/series_loaders.h"

namespace korvane {
namespace {

// Sums shown with two decimals start here; smaller ones are left out.
constexpr double kSmallestShownSum = 0.001;
// Depth sums down to here are shown with seven decimals.
constexpr double kSmallestShownDepthSum = 1e-9;
constexpr int kSumDecimals = 2;
constexpr int kSmallDepthSumDecimals = 7;
constexpr std::size_t kMinimumTableSize = 2;

// Adds term(values) over every line with Count leading numbers whose first
// number lies in [lo, hi].
template <std::size_t Count, typename Term>
double SumFile(const std::filesystem::path& path, double lo, double hi, Term term) {
    std::ifstream file(path);
    if (!file) return 0.0;
    double sum = 0.0;
    std::string line;
    while (std::getline(file, line)) {
        std::array<double, Count> values{};
        if (LeadingNumbers(line, values) < Count) continue;
        if (values[0] >= lo && values[0] <= hi) sum += term(values);
    }
    return sum;
}

std::string EnergySumText(double sum) {
    return sum >= kSmallestShownSum ? FormatFixed(sum, kSumDecimals) : std::string();
}

std::string DepthSumText(double sum) {
    if (sum >= kSmallestShownSum) return FormatFixed(sum, kSumDecimals);
    if (sum >= kSmallestShownDepthSum) return FormatFixed(sum, kSmallDepthSumDecimals);
    return {};
}

using FileSum = std::function<double(const std::filesystem::path&, double, double)>;
using SumText = std::function<std::string(double)>;

SumTable BuildTable(SumTable::Kind kind, const RegionList& regions,
                    const std::vector<SumColumn>& columns, const FileSum& file_sum,
                    const SumText& sum_text) {
    const std::size_t rows = std::max(regions.Count() + 1, kMinimumTableSize);
    // Columns are added for the regions; without a region the table keeps
    // its first two, empty.
    const std::size_t column_count =
        std::max(regions.Count() > 0 ? columns.size() + 1 : 0, kMinimumTableSize);
    SumTable table{
        kind, std::vector<std::vector<std::string>>(rows, std::vector<std::string>(column_count))};
    for (std::size_t region = 0; region < regions.Count(); ++region) {
        std::vector<std::string>& row = table.cells[region + 1];
        row[0] = std::to_string(region + 1);
        const std::optional<Range> interval = regions.Interval(region);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            table.cells[0][c + 1] = columns[c].header;
            if (interval) {
                row[c + 1] = sum_text(file_sum(columns[c].file, interval->min, interval->max));
            }
        }
    }
    return table;
}

std::string RangeText(const char* format, const Range& interval) {
    char text[128];
    std::snprintf(text, sizeof text, format, interval.min, interval.max);
    return text;
}

}  // namespace

double SumSpectrumFile(const std::filesystem::path& file, double lo_keV, double hi_keV) {
    return SumFile<2>(file, lo_keV, hi_keV, [](const std::array<double, 2>& v) { return v[1]; });
}

double SumDepthFile(const std::filesystem::path& file, double lo_1e15, double hi_1e15) {
    return SumFile<3>(file, lo_1e15, hi_1e15,
                      [](const std::array<double, 3>& v) { return v[1] * v[2]; });
}

SumTable CalcEnergySums(const RegionList& regions, const std::vector<SumColumn>& columns) {
    return BuildTable(SumTable::Kind::Energy, regions, columns, SumSpectrumFile, EnergySumText);
}

SumTable CalcDepthSums(const RegionList& regions, const std::vector<SumColumn>& columns) {
    return BuildTable(SumTable::Kind::Depth, regions, columns, SumDepthFile, DepthSumText);
}

std::string EnergyRangeText(const Range& interval) {
    return RangeText("%-8.3f < Energy < %-8.3f (keV)", interval);
}

std::string DepthRangeText(const Range& interval) {
    return RangeText("%-8.3f < Depth < %-8.3f (E15atoms/cm2)", interval);
}

}  // namespace korvane
