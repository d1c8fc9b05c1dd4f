#pragma once

#include <filesystem>
#include <string>

namespace sintrel::datagen {

// "SCOEF.95A" (93 rows x 16 columns) and "SCOEF.95B" (93 rows x 38 columns):
// the SRIM-95 coefficient arrays copied digit for digit, after two header
// records each that name the columns.
std::string write_scoef95a_file(const std::filesystem::path& input_dir);
std::string write_scoef95b_file(const std::filesystem::path& input_dir);

}  // namespace sintrel::datagen
