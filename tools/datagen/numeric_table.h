#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::datagen {

using NumericRow = std::vector<double>;
using TokenRow = std::vector<std::string>;

// Reads a table of numbers: one row per line, values separated by blanks,
// tabs or commas. Blank lines and lines whose first non-blank character is
// '#' are skipped. Throws std::runtime_error naming the file and line when a
// value is not a number or the file cannot be read.
std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path);

// Same, and checks that every row has exactly `columns` values.
std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path, std::size_t columns);

// Reads the same kind of table as read_numeric_rows but keeps every value as the text it was
// printed with, so that coefficients can be copied digit for digit. Each
// token must still read as a number; rows must have `columns` values.
std::vector<TokenRow> read_token_rows(const std::filesystem::path& path, std::size_t columns);

}  // namespace sintrel::datagen
