#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/results/export_columns.h"
#include "gui/results/regions_of_interest.h"
#include "gui/results/series.h"

// Sums over regions of interest: the counts of each spectrum between the two
// marker energies, or the amount of each element (1E15 atoms/cm2) between
// the two marker depths, laid out as the Summation window's table.
namespace korvane {

// The sum of the yields of every line with two leading numbers (energy in
// keV, yield) whose energy lies in [lo, hi], both ends included. Lines that
// do not hold two numbers (headers, blank lines) are passed over. 0 when the
// file does not exist.
double SumSpectrumFile(const std::filesystem::path& file, double lo_keV, double hi_keV);

// The amount of an element in [lo, hi] (1E15 atoms/cm2) from its depth
// profile: over every line with three leading numbers (depth of the slab's
// middle, composition, slab thickness in 1E15 atoms/cm2) whose depth lies in
// [lo, hi], both ends included, the sum of composition times thickness. 0 when
// the file does not exist.
double SumDepthFile(const std::filesystem::path& file, double lo_1e15, double hi_1e15);

// The table of the Summation window: row 0 the column headers, column 0 the
// region numbers (1 to 10), one row per region, never fewer than two rows
// and two columns. cells[row][column].
struct SumTable {
    enum class Kind { Energy, Depth };

    Kind kind = Kind::Energy;
    std::vector<std::vector<std::string>> cells;

    std::size_t RowCount() const { return cells.size(); }
    std::size_t ColumnCount() const { return cells.empty() ? 0 : cells.front().size(); }
};

// The energy sums of every region over the columns (SumSpectrumFile). A sum
// N of at least 0.001 counts is written with its counting uncertainty,
// "N ± √N", both with two decimals; a smaller one leaves its cell empty.
// When the columns hold the simulated total, each measured column M is
// followed, after all the sums, by a column DeviationHeader(M, total) with
// (measured - simulated)/√measured per region, two decimals (empty without
// measured counts). A region without a marker line yet gets its number and
// no sums.
SumTable CalcEnergySums(const RegionList& regions, const std::vector<SumColumn>& columns);

// "(Exp. 1 - Total)/√N".
std::string DeviationHeader(const std::string& measured, const std::string& simulated);

// The depth sums (SumDepthFile): two decimals from 0.001, seven decimals from
// 1E-9, empty below.
SumTable CalcDepthSums(const RegionList& regions, const std::vector<SumColumn>& columns);

// The interval of a region as the window's range label shows it:
// "%-8.3f < Energy < %-8.3f (keV)" and "%-8.3f < Depth < %-8.3f (E15atoms/cm2)".
std::string EnergyRangeText(const Range& interval);
std::string DepthRangeText(const Range& interval);

}  // namespace korvane
