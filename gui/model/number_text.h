#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Numbers as the windows show them: every value is held as its text and
// parsed only when used. Parsing and formatting always use the dot as the
// decimal separator, whatever the process locale says.
namespace korvane {

// A value that cannot be used for the action in hand; the action is abandoned
// and the message shown to the user.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should hold a number and does not. The message names the text.
class NumberFormatError : public ValueError {
public:
    explicit NumberFormatError(const std::string& text);
};

// The value of a decimal floating-point text ("1.5", " -2e3 ", "+0.25").
// Surrounding blanks are allowed; anything else that is not part of the
// number, and infinities or NaN, throw NumberFormatError.
double ParseReal(std::string_view text);

// The value of a whole-number text (surrounding blanks allowed); throws
// NumberFormatError otherwise.
int ParseInteger(std::string_view text);

// The leading integer of a settings word, read like C's atol: leading blanks
// and one sign are skipped, the digits that follow are taken, and a word
// without digits gives 0. Values beyond the 64-bit range saturate.
std::int64_t LeadingInteger(std::string_view text);

// "%.<decimals>f": fixed-point with that many decimals ("%f" is 6).
std::string FormatFixed(double value, int decimals);

// "%<width>.<decimals>f": fixed-point, right-aligned in a field of at least
// width characters.
std::string FormatFixedWidth(double value, int width, int decimals);

// Fixed-point text with at most `precision` significant digits and exactly
// `decimals` decimals: the value is rounded once, at whichever of the two
// limits comes first, and the remaining decimals are zeros
// (precision 5, decimals 2: 125.2599 -> "125.26", 1234.567 -> "1234.60").
std::string FormatSignificantFixed(double value, int precision, int decimals);

// "%d".
std::string FormatInteger(std::int64_t value);

}  // namespace korvane
