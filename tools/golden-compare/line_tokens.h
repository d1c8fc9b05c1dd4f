#pragma once

// Splitting one line of a result file into the pieces the golden comparison
// looks at: numbers, compared within a tolerance, and everything else, which
// must match exactly. Blanks only separate pieces, so a column that grows by
// one character when a value gains a digit does not count as a difference.

#include <string>
#include <string_view>
#include <vector>

namespace korvane::golden {

struct LineToken {
    enum class Kind { text, number };

    Kind kind = Kind::text;
    std::string spelling;  // the characters as they stand in the line
    double value = 0.0;    // numbers only
    // Numbers only: whether the spelling holds a decimal point, and the
    // power of ten of its last printed digit (-3 for "12.345", 0 for "12",
    // -7 for "1.23E-05").
    bool has_decimal_point = false;
    int last_digit_exponent = 0;

    bool is_number() const { return kind == Kind::number; }
};

// A number starts at a digit, a decimal point followed by a digit, or a sign
// followed by either, provided the character before it is not a letter, digit
// or decimal point ("Layer=12" gives "Layer=" and 12, "SRIM2011" stays text).
// A number is [sign] digits [. digits] [e|E [sign] digits].
std::vector<LineToken> split_line_tokens(std::string_view line);

}  // namespace korvane::golden
