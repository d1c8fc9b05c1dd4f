#pragma once

// How far a number in a result file may move before the golden comparison
// calls it a change. Each case keeps its tolerance beside its expected files,
// in a small text file of "key value" lines ('#' starts a comment):
//
//   relative 1e-6          allowed |a - b| as a fraction of max(|a|, |b|)
//   absolute 1e-9          allowed |a - b| in the file's own unit
//   last_place_units 1     allowed |a - b| in units of the last printed digit
//                          (only when both numbers are written with a decimal
//                          point; integers such as channel numbers must match)
//
// Two numbers agree when their difference is within the largest of the three
// allowances. The last-place allowance is what lets a value that lies on a
// rounding boundary print one digit differently after a harmless change in
// floating-point rounding.

#include <filesystem>
#include <string>

#include "tools/golden-compare/line_tokens.h"

namespace korvane::golden {

struct Tolerance {
    double relative = 0.0;
    double absolute = 0.0;
    double last_place_units = 0.0;
};

// Every key must be given once; an unknown key, a missing key, a value that is
// not a non-negative number, or an unreadable file throws std::runtime_error
// naming the file and line.
Tolerance read_tolerance_file(const std::filesystem::path& path);
Tolerance parse_tolerance_text(const std::string& text, const std::string& source_name);

// The tolerance as one readable line, for reports.
std::string describe_tolerance(const Tolerance& tolerance);

// Both tokens must be numbers.
bool numbers_agree(const LineToken& expected, const LineToken& actual, const Tolerance& tolerance);

}  // namespace korvane::golden
