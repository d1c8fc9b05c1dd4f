#include "gui/results/exp_merge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <utility>

#include "gui/model/number_text.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_head_skips.h"
#include "gui/results/exp_point_limits.h"
#include "gui/results/exp_text_file.h"

namespace korvane {
namespace {

// "%f": six decimals.
constexpr int kMergedDecimals = 6;
// Enough for any double in plain decimal notation.
constexpr std::size_t kPlainDecimalBuffer = 400;

struct RowRange {
    double min_energy = 0.0;
    double max_energy = 0.0;
};

// The number in a cell; the message names the row (from 1, as the grid
// counts its file rows) and the column.
double CellNumber(const std::string& text, std::size_t row, std::string_view column) {
    if (const std::optional<double> value = NumberField(text)) return *value;
    throw ExpDataError("Row " + std::to_string(row + 1) + ", \"" + std::string(column) + "\": '" +
                       text + "' is not a number");
}

std::vector<RowRange> Ranges(const ExpMergeTable& table) {
    std::vector<RowRange> ranges;
    ranges.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) {
        ranges.push_back({CellNumber(table[row].min_energy, row, kMinEnergyColumn),
                          CellNumber(table[row].max_energy, row, kMaxEnergyColumn)});
    }
    return ranges;
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The count of a line to be merged; the message names file and line.
double LineCount(const std::vector<std::string>& fields, const std::string& file,
                 std::size_t line_number) {
    if (fields.size() >= 2) {
        if (const std::optional<double> count = NumberField(fields[1])) return *count;
    }
    const std::string found = fields.size() >= 2 ? "'" + fields[1] + "'" : "nothing";
    throw ExpDataError(file + ", line " + std::to_string(line_number) + ": the count is " + found +
                       ", not a number");
}

// The lines one row's file adds to the merged text.
void AppendRow(std::string& text, const ExpMergeRow& row, const RowRange& range, double factor,
               int copied_header_lines) {
    const std::vector<std::string> lines = ReadTextLines(row.file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t line_number = i + 1;
        if (line_number <= static_cast<std::size_t>(std::max(copied_header_lines, 0))) {
            text += lines[i];
            text += '\n';
            continue;
        }
        const std::vector<std::string> fields = LineFields(lines[i]);
        if (fields.empty()) continue;
        const std::optional<double> x = NumberField(fields[0]);
        if (!x || *x < range.min_energy || *x >= range.max_energy) continue;
        const double count = LineCount(fields, row.file, line_number) * factor;
        CheckExpAbscissa(*x, "first-column value", row.file, line_number);
        CheckExpCount(count, row.file, line_number);
        text += FormatFixed(*x, kMergedDecimals);
        text += ' ';
        text += FormatFixed(count, kMergedDecimals);
        text += '\n';
    }
}

}  // namespace

ExpFileScan ScanExpFile(const std::filesystem::path& file, int dose_line, int dose_column) {
    const std::vector<std::string> lines = ReadTextLines(file);
    ExpFileScan scan;
    scan.header_lines = DetectHeadSkips(lines);
    bool range_found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = LineFields(lines[i]);
        if (static_cast<long long>(i) + 1 == dose_line && dose_column >= 1 &&
            fields.size() >= static_cast<std::size_t>(dose_column)) {
            scan.dose =
                NumberField(fields[static_cast<std::size_t>(dose_column - 1)]).value_or(0.0);
        }
        if (i < static_cast<std::size_t>(scan.header_lines) || fields.empty()) continue;
        const std::optional<double> x = NumberField(fields[0]);
        if (!x) continue;
        scan.min_energy = range_found ? std::min(scan.min_energy, *x) : *x;
        scan.max_energy = range_found ? std::max(scan.max_energy, *x) : *x;
        range_found = true;
    }
    return scan;
}

std::string PlainDecimal(double value) {
    std::array<char, kPlainDecimalBuffer> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc()) return FormatFixed(value, kMergedDecimals);
    return std::string(buffer.data(), end);
}

ExpMergeRow ScanRow(const std::filesystem::path& file, int dose_line, int dose_column) {
    const ExpFileScan scan = ScanExpFile(file, dose_line, dose_column);
    return ExpMergeRow{.file = file.string(),
                       .min_energy = PlainDecimal(scan.min_energy),
                       .max_energy = PlainDecimal(scan.max_energy),
                       .dose = PlainDecimal(scan.dose)};
}

std::size_t MoveRowUp(ExpMergeTable& table, std::size_t selected) {
    if (selected == 0 || selected >= table.size()) return selected;
    std::swap(table[selected], table[selected - 1]);
    return selected - 1;
}

std::size_t MoveRowDown(ExpMergeTable& table, std::size_t selected) {
    if (selected + 1 >= table.size()) return selected;
    std::swap(table[selected], table[selected + 1]);
    return selected + 1;
}

bool DoseTextsDiffer(const ExpMergeTable& table) {
    return std::any_of(table.begin(), table.end(),
                       [&](const ExpMergeRow& row) { return row.dose != table.front().dose; });
}

bool RangesOverlap(const ExpMergeTable& table) {
    const std::vector<RowRange> ranges = Ranges(table);
    for (std::size_t p = 0; p < ranges.size(); ++p) {
        for (std::size_t q = p + 1; q < ranges.size(); ++q) {
            if (ranges[q].min_energy < ranges[p].max_energy &&
                ranges[q].max_energy > ranges[p].min_energy) {
                return true;
            }
        }
    }
    return false;
}

void SortRowsByMinEnergy(ExpMergeTable& table) {
    std::vector<double> min_energy;
    min_energy.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) {
        min_energy.push_back(CellNumber(table[row].min_energy, row, kMinEnergyColumn));
    }
    for (std::size_t place = 0; place < table.size(); ++place) {
        for (std::size_t later = place + 1; later < table.size(); ++later) {
            if (min_energy[later] < min_energy[place]) {
                std::swap(table[later], table[place]);
                std::swap(min_energy[later], min_energy[place]);
            }
        }
    }
}

void MergeExpFiles(ExpMergeTable& table, int header_lines, bool normalise, double target_dose,
                   const std::filesystem::path& output) {
    if (normalise && !(target_dose > 0.0)) {
        throw ExpDataError("The common dose " + FormatFixed(target_dose, kMergedDecimals) +
                           " must be greater than 0");
    }
    // Every cell is checked in the order the user sees the rows.
    Ranges(table);  // throws for a range cell that is no number
    for (std::size_t row = 0; row < table.size() && normalise; ++row) {
        const double dose = CellNumber(table[row].dose, row, kDoseColumn);
        if (!(dose > 0.0)) {
            throw ExpDataError("Row " + std::to_string(row + 1) + ", \"" +
                               std::string(kDoseColumn) + "\": the dose " + table[row].dose +
                               " must be greater than 0 to normalise");
        }
    }
    ExpMergeTable ordered = table;
    SortRowsByMinEnergy(ordered);
    const std::vector<RowRange> ranges = Ranges(ordered);

    // The whole text is made first, so that a fault found on the way leaves
    // no half-written output.
    std::string text;
    for (std::size_t row = 0; row < ordered.size(); ++row) {
        if (!IsFile(ordered[row].file)) continue;
        const int copied = row == 0 ? std::min(header_lines, kMaxMergedHeaderLines) : 0;
        const double factor =
            normalise ? target_dose / CellNumber(ordered[row].dose, row, kDoseColumn) : 1.0;
        AppendRow(text, ordered[row], ranges[row], factor, copied);
    }
    WriteTextFile(output, text);
    table = std::move(ordered);
}

std::optional<double> NormalisationDose(std::string_view text) {
    const std::optional<double> dose = NumberField(text);
    if (!dose || !(*dose > 0.0)) return std::nullopt;
    return dose;
}

}  // namespace korvane
