#include "gui/results/summation.h"

#include <algorithm>
#include <array>
#include <cmath>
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
constexpr std::string_view kPlusMinus = " \u00b1 ";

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

// A sum of counts with its counting uncertainty: "N ± √N".
std::string EnergySumText(double sum) {
    if (sum < kSmallestShownSum) return {};
    return FormatFixed(sum, kSumDecimals) + std::string(kPlusMinus) +
           FormatFixed(std::sqrt(sum), kSumDecimals);
}

std::string DepthSumText(double sum) {
    if (sum >= kSmallestShownSum) return FormatFixed(sum, kSumDecimals);
    if (sum >= kSmallestShownDepthSum) return FormatFixed(sum, kSmallDepthSumDecimals);
    return {};
}

// (measured - simulated) / √measured; empty without measured counts.
std::string DeviationText(double measured, double simulated) {
    if (measured < kSmallestShownSum) return {};
    return FormatFixed((measured - simulated) / std::sqrt(measured), kSumDecimals);
}

using FileSum = std::function<double(const std::filesystem::path&, double, double)>;
using SumText = std::function<std::string(double)>;

// A column of the table: what it holds and how a region's value is found.
struct TableColumn {
    std::string header;
    std::function<std::string(const Range&)> value;
};

SumTable BuildTable(SumTable::Kind kind, const RegionList& regions,
                    const std::vector<TableColumn>& columns) {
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
            if (interval) row[c + 1] = columns[c].value(*interval);
        }
    }
    return table;
}

std::vector<TableColumn> FileColumns(const std::vector<SumColumn>& columns, const FileSum& file_sum,
                                     const SumText& sum_text) {
    std::vector<TableColumn> table_columns;
    for (const SumColumn& column : columns) {
        table_columns.push_back(
            {column.header, [&file_sum, &sum_text, file = column.file](const Range& interval) {
                 return sum_text(file_sum(file, interval.min, interval.max));
             }});
    }
    return table_columns;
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
    const FileSum file_sum = SumSpectrumFile;
    const SumText sum_text = EnergySumText;
    std::vector<TableColumn> table_columns = FileColumns(columns, file_sum, sum_text);
    const auto total = std::find_if(columns.begin(), columns.end(), [](const SumColumn& column) {
        return column.source == SumSource::Total;
    });
    if (total != columns.end()) {
        for (const SumColumn& measured : columns) {
            if (measured.source != SumSource::Measured) continue;
            table_columns.push_back(
                {DeviationHeader(measured.header, total->header),
                 [measured = measured.file, simulated = total->file](const Range& interval) {
                     return DeviationText(SumSpectrumFile(measured, interval.min, interval.max),
                                          SumSpectrumFile(simulated, interval.min, interval.max));
                 }});
        }
    }
    return BuildTable(SumTable::Kind::Energy, regions, table_columns);
}

SumTable CalcDepthSums(const RegionList& regions, const std::vector<SumColumn>& columns) {
    const FileSum file_sum = SumDepthFile;
    const SumText sum_text = DepthSumText;
    return BuildTable(SumTable::Kind::Depth, regions, FileColumns(columns, file_sum, sum_text));
}

std::string DeviationHeader(const std::string& measured, const std::string& simulated) {
    return "(" + measured + " - " + simulated + ")/\u221aN";
}

std::string EnergyRangeText(const Range& interval) {
    return RangeText("%-8.3f < Energy < %-8.3f (keV)", interval);
}

std::string DepthRangeText(const Range& interval) {
    return RangeText("%-8.3f < Depth < %-8.3f (E15atoms/cm2)", interval);
}

}  // namespace korvane
