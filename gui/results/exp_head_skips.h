#pragma once

#include <filesystem>
#include <string>
#include <vector>

// How many header lines a measured spectrum has before its data.
namespace korvane {

// Detection reads data lines up to the fourth...
inline constexpr int kHeadSkipDataLinesLooked = 3;
// ...and takes the first data line for a header line when the step between
// the first two data lines differs from the next step by more than this
// fraction of it (a first line such as "1 1024": a count and a dose).
inline constexpr double kHeadSkipSpacingTolerance = 0.3;

// The header count of a file's lines: every line before the fourth data line
// that is not a data line (blank lines included) is a header line; with three
// data lines seen, the first of them is a header line too when the spacing
// test says so. A second step of zero counts as a jump unless the first step
// is zero as well.
int DetectHeadSkips(const std::vector<std::string>& lines);

// The same for a file. Throws ExpDataError when it cannot be read.
int DetectHeadSkips(const std::filesystem::path& path);

}  // namespace korvane
