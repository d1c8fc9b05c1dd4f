#pragma once

// Line-by-line comparison of one expected result file with the file a run
// wrote. Lines are paired by their number (no realignment): a result file is
// a table, and a line that goes missing shifts everything after it, which is
// itself a change worth seeing. A blank line has no tokens, so blank lines
// only match blank lines and the block structure of the layer files counts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/golden-compare/tolerance.h"

namespace korvane::golden {

struct LineDifference {
    std::size_t line_number = 0;    // 1-based
    std::string expected_line;      // empty past the end of the expected file
    std::string actual_line;        // empty past the end of the actual file
    bool expected_missing = false;  // the expected file has no such line
    bool actual_missing = false;    // the actual file has no such line
    std::size_t field_number = 0;   // 1-based index of the first differing token
    std::string expected_field;     // "(none)" when that line has fewer tokens
    std::string actual_field;
};

struct TextComparison {
    std::size_t expected_line_count = 0;
    std::size_t actual_line_count = 0;
    std::size_t differing_line_count = 0;
    std::vector<LineDifference> reported;  // the first differences, up to the limit

    bool same() const { return differing_line_count == 0; }
};

inline constexpr std::size_t kDefaultReportedLines = 20;

TextComparison compare_texts(std::string_view expected, std::string_view actual,
                             const Tolerance& tolerance,
                             std::size_t max_reported = kDefaultReportedLines);

}  // namespace korvane::golden
