#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading the number texts of the target tables without treating a text that
// is not a number as an error: the caller decides what such a cell means.
namespace korvane {

// The value of a complete decimal number text (surrounding blanks allowed,
// dot decimal separator); nothing when the text is not one.
std::optional<double> ReadNumber(std::string_view text);

// The value of a complete whole-number text; nothing otherwise.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text);

// General number format: the shortest text with at most 15 significant
// digits ("2.2", "10", "0.333333333333333"); exponent notation only for very
// large or very small values.
std::string FormatGeneral(double value);

}  // namespace korvane
