#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gui/results/export_columns.h"
#include "gui/results/export_error.h"
#include "gui/results/series.h"
#include "gui/results/yield_scale.h"

// The CSV export of the results window's charts: comma-separated text, one
// header line, numbers as "%f", read straight from the result files (and the
// energy copies of the measured spectra) rather than from what is drawn.
namespace korvane {

// What an energy export needs besides its columns.
struct EnergyCsvSettings {
    Range window_keV;              // the chart's bottom-axis range: rows outside are left out
    double kev_per_channel = 0.0;  // the row step of the aligned table
    YieldScale scale;              // yields at or below the energy position are multiplied
};

// Smallest and largest energy of a spectrum file: the first numbers of every
// line with at least two leading numbers, after `header_lines` lines passed
// over. {0, 0} when the file does not exist or holds no such line.
Range FileEnergyRange(const std::filesystem::path& file, std::size_t header_lines);

// Energy Spectra tab: one table on a constant energy step. Rows run from the
// lowest energy of all columns in steps of keV per channel, as far as the
// highest; only rows inside the window are written. A column's value stands
// in a row when its next point lies within 0.00001 keV of the row energy; a
// column whose points miss the row energies stays empty from there on. With
// the scale on (factor other than 1) one line of commas separates the
// scaled rows from those above the energy position. Header line only when
// there is no column. Throws ResultExportError when keV per channel is not a
// positive number or the table would be too long to write.
std::string EnergyCsvText(const std::vector<CsvColumn>& columns, const EnergyCsvSettings& settings);

// Energy Spectra (Detail) tab: every point of every file inside the window
// on a row of its own, in its column's place (staircase). Zero yields are
// left out (except above the scale's energy position); lines of commas
// separate the blocks of a file, the files, and the scaled points from the
// others.
std::string DetailCsvText(const std::vector<CsvColumn>& columns, const EnergyCsvSettings& settings);

// Composition (A) tab: rows follow the depths of the first column's file
// (".pdepA": depth, composition); another column's value stands in a row
// when its next depth lies within 0.00001 of the row's depth.
std::string CompositionCsvText(const std::vector<CsvColumn>& columns);

// Composition(atoms/cm2) tab: the same over ".pdep" lines of three numbers,
// written as depth and composition.
std::string CompositionE15CsvText(const std::vector<CsvColumn>& columns);

// The writers of "Save Chart As...": the text above into the chosen file,
// which is replaced. Throw ResultExportError when the file cannot be written.
void SaveEnergyCsv(const std::vector<CsvColumn>& columns, const EnergyCsvSettings& settings,
                   const std::filesystem::path& csv_file);
void SaveDetailCsv(const std::vector<CsvColumn>& columns, const EnergyCsvSettings& settings,
                   const std::filesystem::path& csv_file);
void SaveCompositionCsv(const std::vector<CsvColumn>& columns,
                        const std::filesystem::path& csv_file);
void SaveCompositionE15Csv(const std::vector<CsvColumn>& columns,
                           const std::filesystem::path& csv_file);

}  // namespace korvane
