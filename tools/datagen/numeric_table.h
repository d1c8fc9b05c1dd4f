#pragma once

#include <filesystem>
#include <vector>

namespace sintrel::datagen {

using NumericRow = std::vector<double>;

// Reads a table of numbers: one row per line, values separated by blanks,
// tabs or commas. Blank lines and lines whose first non-blank character is
// '#' are skipped. Throws std::runtime_error naming the file and line when a
// value is not a number or the file cannot be read.
std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path);

// Same, and checks that every row has exactly `columns` values.
std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path, std::size_t columns);

}  // namespace sintrel::datagen
