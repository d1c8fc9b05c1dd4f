#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The fields of a line of a measured spectrum and the number test applied to
// them. A measured spectrum is text: a few header lines, then lines of two
// fields, energy (or channel number) and counts.
namespace korvane {

// A measured-spectrum file or merge table that cannot be used as it stands;
// the message names the file and line (or the table row and column) and what
// is wrong with it.
class ExpDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of a field when it is a number: after characters below code 33
// are trimmed from both ends, the whole rest must be one decimal floating-point
// number ("12", "-1.5e3", "+.5"), read with the dot as decimal separator
// whatever the process locale. Infinite, NaN, out-of-range and hexadecimal
// texts are not numbers.
std::optional<double> NumberField(std::string_view field);

// True when NumberField gives a value.
bool IsNumber(std::string_view field);

// The fields of a line, split as the settings reader splits (SplitWords):
// at most 20 fields of at most kMaxWordLength characters.
std::vector<std::string> LineFields(std::string_view line);

// A data line has exactly two fields, the first of them a number.
bool IsDataLine(const std::vector<std::string>& fields);

}  // namespace korvane
