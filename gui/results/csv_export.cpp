#include "gui/results/csv_export.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "gui/model/number_text.h"
#include "gui/results/series_loaders.h"

namespace korvane {
namespace {

// A column's point stands in a row when it lies this close to the row's
// energy (keV) or depth.
constexpr double kRowMatchTolerance = 0.00001;
// "%f".
constexpr int kCsvDecimals = 6;
// The aligned energy table is refused beyond this many rows (a keV per
// channel far too small for the spectra's range).
constexpr double kMaxEnergyRows = 10'000'000.0;

constexpr std::string_view kEnergyHeader = "Energy";
constexpr std::string_view kDepthHeader = "Depth";

std::string Number(double value) {
    return FormatFixed(value, kCsvDecimals);
}

bool Inside(double x, const Range& window) {
    return x >= window.min && x <= window.max;
}

bool Matches(double x, double row) {
    return std::fabs(x - row) <= kRowMatchTolerance;
}

// The scale marker draws its separator only when it changes something.
bool ScaleSeparates(const YieldScale& scale) {
    return scale.factor != 1.0;
}

std::string HeaderLine(std::string_view first, const std::vector<CsvColumn>& columns) {
    std::string line(first);
    for (const CsvColumn& column : columns) line += "," + column.header;
    return line + "\n";
}

std::string SeparatorLine(std::size_t columns) {
    return std::string(columns, ',') + "\n";
}

// A column of a row-aligned table: the file read forward one point at a
// time. The pending point is the next one still to be placed in a row.
template <std::size_t Count>
class PendingColumn {
public:
    explicit PendingColumn(const std::filesystem::path& path) : file_(path) { finished_ = !file_; }

    // Reads lines until one holds Count leading numbers that `accept` takes;
    // at the end of the file the column is finished.
    template <typename Accept>
    void TakeNext(Accept accept) {
        needs_point_ = false;
        std::string line;
        while (!finished_ && std::getline(file_, line)) {
            if (LeadingNumbers(line, pending_) == Count && accept(pending_)) return;
        }
        finished_ = true;
    }

    bool NeedsPoint() const { return needs_point_ && !finished_; }
    bool Finished() const { return finished_; }
    // The pending point stands in the row at x.
    bool MatchesRow(double row) const { return !finished_ && Matches(pending_[0], row); }
    void Placed() { needs_point_ = true; }
    const std::array<double, Count>& Pending() const { return pending_; }

private:
    std::ifstream file_;
    std::array<double, Count> pending_{};
    bool needs_point_ = true;
    bool finished_ = false;
};

std::size_t EnergyRowCount(const Range& energies, double kev_per_channel) {
    if (!(kev_per_channel > 0.0) || !std::isfinite(kev_per_channel)) {
        throw ResultExportError("The energy table needs a positive keV per channel, not " +
                                Number(kev_per_channel));
    }
    const double rows = std::trunc((energies.max - energies.min) / kev_per_channel) + 1.0;
    if (!(rows <= kMaxEnergyRows)) {
        throw ResultExportError("The energy table from " + Number(energies.min) + " to " +
                                Number(energies.max) + " keV in steps of " +
                                Number(kev_per_channel) + " keV would be too long to write");
    }
    return static_cast<std::size_t>(rows);
}

Range EnergiesOfColumns(const std::vector<CsvColumn>& columns) {
    Range energies = FileEnergyRange(columns.front().file, columns.front().header_lines);
    for (const CsvColumn& column : columns) {
        const Range range = FileEnergyRange(column.file, column.header_lines);
        energies.min = std::min(energies.min, range.min);
        energies.max = std::max(energies.max, range.max);
    }
    return energies;
}

// One row per point of the first column, at its depth; the table ends with
// the first column's points.
template <std::size_t Count, std::size_t YIndex>
std::string CompositionText(const std::vector<CsvColumn>& columns) {
    std::string text = HeaderLine(kDepthHeader, columns);
    if (columns.empty()) return text;
    std::vector<PendingColumn<Count>> pending;
    for (const CsvColumn& column : columns) pending.emplace_back(column.file);
    const auto any_point = [](const std::array<double, Count>&) { return true; };
    while (true) {
        for (PendingColumn<Count>& column : pending) {
            if (column.NeedsPoint()) column.TakeNext(any_point);
        }
        if (pending.front().Finished()) break;
        const double depth = pending.front().Pending()[0];
        text += Number(depth);
        for (PendingColumn<Count>& column : pending) {
            text += ",";
            if (column.MatchesRow(depth)) {
                text += Number(column.Pending()[YIndex]);
                column.Placed();
            }
        }
        text += "\n";
    }
    return text;
}

void WriteCsvFile(const std::filesystem::path& csv_file, const std::string& text) {
    std::ofstream file(csv_file, std::ios::binary | std::ios::trunc);
    if (file) file << text;
    if (file) file.close();
    if (!file) throw ResultExportError("Cannot write the table to " + csv_file.string());
}

}  // namespace

Range FileEnergyRange(const std::filesystem::path& file, std::size_t header_lines) {
    std::ifstream input(file);
    std::optional<Range> range;
    std::string line;
    for (std::size_t skipped = 0; skipped < header_lines && std::getline(input, line);) {
        ++skipped;
    }
    while (std::getline(input, line)) {
        std::array<double, 2> values{};
        if (LeadingNumbers(line, values) < values.size()) continue;
        if (!range) {
            range = Range{values[0], values[0]};
        } else {
            range->min = std::min(range->min, values[0]);
            range->max = std::max(range->max, values[0]);
        }
    }
    return range.value_or(Range{});
}

std::string EnergyCsvText(const std::vector<CsvColumn>& columns,
                          const EnergyCsvSettings& settings) {
    std::string text = HeaderLine(kEnergyHeader, columns);
    if (columns.empty()) return text;
    const Range energies = EnergiesOfColumns(columns);
    const std::size_t rows = EnergyRowCount(energies, settings.kev_per_channel);
    const YieldScale& scale = settings.scale;

    std::vector<PendingColumn<2>> pending;
    for (const CsvColumn& column : columns) pending.emplace_back(column.file);
    const auto inside_window = [&settings](const std::array<double, 2>& point) {
        return Inside(point[0], settings.window_keV);
    };
    bool scale_separator_written = false;
    for (std::size_t row = 0; row < rows; ++row) {
        const double energy_keV =
            energies.min + static_cast<double>(row) * settings.kev_per_channel;
        for (PendingColumn<2>& column : pending) {
            if (column.NeedsPoint()) column.TakeNext(inside_window);
        }
        if (!Inside(energy_keV, settings.window_keV)) {
            for (PendingColumn<2>& column : pending) {
                if (column.MatchesRow(energy_keV)) column.Placed();
            }
            continue;
        }
        if (energy_keV > scale.energy_position_keV && ScaleSeparates(scale) &&
            !scale_separator_written) {
            text += SeparatorLine(columns.size());
            scale_separator_written = true;
        }
        text += Number(energy_keV);
        for (PendingColumn<2>& column : pending) {
            text += ",";
            if (column.MatchesRow(energy_keV)) {
                text += Number(scale.SimulatedYield(energy_keV, column.Pending()[1]));
                column.Placed();
            }
        }
        text += "\n";
    }
    return text;
}

std::string DetailCsvText(const std::vector<CsvColumn>& columns,
                          const EnergyCsvSettings& settings) {
    std::string text = HeaderLine(kEnergyHeader, columns);
    const std::size_t n = columns.size();
    const YieldScale& scale = settings.scale;
    bool separator_just_written = false;
    const auto separate = [&] {
        if (!separator_just_written) text += SeparatorLine(n);
        separator_just_written = true;
    };
    for (std::size_t c = 0; c < n; ++c) {
        std::ifstream file(columns[c].file);
        bool previous_held_point = false;
        bool past_scale_separator = false;
        std::string line;
        while (std::getline(file, line)) {
            std::array<double, 2> point{};
            if (LeadingNumbers(line, point) < point.size()) {
                // A break between blocks of the file.
                if (previous_held_point) separate();
                previous_held_point = false;
                continue;
            }
            previous_held_point = true;
            const auto [x, y] = point;
            if (!Inside(x, settings.window_keV)) continue;
            if (y == 0.0 && !past_scale_separator) continue;
            if (ScaleSeparates(scale) && x > scale.energy_position_keV && !past_scale_separator) {
                separate();
                past_scale_separator = true;
            }
            text += Number(x) + std::string(c, ',') + "," + Number(scale.SimulatedYield(x, y)) +
                    std::string(n - c - 1, ',') + "\n";
            separator_just_written = false;
        }
        if (c + 1 < n) separate();
    }
    return text;
}

std::string CompositionCsvText(const std::vector<CsvColumn>& columns) {
    return CompositionText<2, 1>(columns);
}

std::string CompositionE15CsvText(const std::vector<CsvColumn>& columns) {
    return CompositionText<3, 1>(columns);
}

void SaveEnergyCsv(const std::vector<CsvColumn>& columns, const EnergyCsvSettings& settings,
                   const std::filesystem::path& csv_file) {
    WriteCsvFile(csv_file, EnergyCsvText(columns, settings));
}

void SaveDetailCsv(const std::vector<CsvColumn>& columns, const EnergyCsvSettings& settings,
                   const std::filesystem::path& csv_file) {
    WriteCsvFile(csv_file, DetailCsvText(columns, settings));
}

void SaveCompositionCsv(const std::vector<CsvColumn>& columns,
                        const std::filesystem::path& csv_file) {
    WriteCsvFile(csv_file, CompositionCsvText(columns));
}

void SaveCompositionE15Csv(const std::vector<CsvColumn>& columns,
                           const std::filesystem::path& csv_file) {
    WriteCsvFile(csv_file, CompositionE15CsvText(columns));
}

}  // namespace korvane
