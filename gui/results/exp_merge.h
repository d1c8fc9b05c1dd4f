#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Joining a spectrum measured in parts into one file: each part covers its
// own energy range and may have been taken with its own dose. The merge
// window lists the parts as rows of four texts, which the user may edit.
namespace korvane {

// At most this many header lines of the first part are copied.
inline constexpr int kMaxMergedHeaderLines = 9;

// The grid's column captions.
inline constexpr std::string_view kFileNameColumn = "File Name";
inline constexpr std::string_view kMinEnergyColumn = "Min Eng";
inline constexpr std::string_view kMaxEnergyColumn = "Max Eng";
inline constexpr std::string_view kDoseColumn = "Dose";

struct ExpFileScan {
    double min_energy = 0.0;  // smallest first-column value after the header
    double max_energy = 0.0;  // largest one
    double dose = 0.0;        // the dose field of the dose line
    int header_lines = 0;     // DetectHeadSkips
};

// ScanExpFile: header count as detected; the first fields that are numbers
// on the lines after the header give the range; field `dose_column` of line
// `dose_line` (both from 1), when the line has that many fields and the field
// is a number, is the dose. What is not found is 0. Throws ExpDataError when
// the file cannot be read.
ExpFileScan ScanExpFile(const std::filesystem::path& file, int dose_line, int dose_column);

// A value as the grid shows it: plain decimal, no exponent, as few digits as
// give the value back ("50", "100.5", "0.001").
std::string PlainDecimal(double value);

// One row of the merge grid, as texts.
struct ExpMergeRow {
    std::string file;
    std::string min_energy;  // keV
    std::string max_energy;  // keV
    std::string dose;        // uC
    friend bool operator==(const ExpMergeRow&, const ExpMergeRow&) = default;
};

using ExpMergeTable = std::vector<ExpMergeRow>;

// The row for a file: its path and the scan's three values.
ExpMergeRow ScanRow(const std::filesystem::path& file, int dose_line, int dose_column);

// "Up": the selected row (from 0) changes place with the one above; the
// selection follows. The first row stays. Returns the new selection.
std::size_t MoveRowUp(ExpMergeTable& table, std::size_t selected);
// "Down": likewise with the row below; the last row stays.
std::size_t MoveRowDown(ExpMergeTable& table, std::size_t selected);

// True when the Dose text of any row after the first differs from the first
// row's (texts compared, not numbers).
bool DoseTextsDiffer(const ExpMergeTable& table);

// True when two rows' ranges overlap: for rows p above q, Min Eng of q below
// Max Eng of p and Max Eng of q above Min Eng of p. Ranges that only touch do
// not overlap. Throws ExpDataError naming the row and column of a range cell
// that is not a number.
bool RangesOverlap(const ExpMergeTable& table);

// The rows in order of Min Eng, smallest first: for each place from the top,
// every later row with a smaller Min Eng is exchanged into it. Throws
// ExpDataError for a Min Eng cell that is not a number (the table is then
// unchanged).
void SortRowsByMinEnergy(ExpMergeTable& table);

// MergeExpFiles: the rows are ordered by Min Eng (the table shows the new
// order), then the output holds up to nine of the first `header_lines`
// lines of the first row's file, unchanged, and from each row's file, in
// order, every line whose first field is a number x with Min Eng <= x <
// Max Eng as "%f %f" (x, count times target_dose / Dose when normalising).
// A file that does not exist adds nothing. Throws ExpDataError, and writes
// nothing, when a range cell is not a number, normalising meets a Dose that
// is not a number above 0, a line to be merged has no number for its count
// or a value outside the bounds of exp_point_limits.h (its count taken after
// the normalisation), or the output cannot be written.
void MergeExpFiles(ExpMergeTable& table, int header_lines, bool normalise, double target_dose,
                   const std::filesystem::path& output);

// The common dose typed in "Normalization of dose": a number above 0, else
// nothing ("The value must be set to >0.0 .").
std::optional<double> NormalisationDose(std::string_view text);

inline constexpr std::string_view kOverlapMessage = "Error !\nThere are overlap reagion.";
inline constexpr std::string_view kNormalisationDoseMessage = "The value must be set to >0.0 .";

}  // namespace korvane
