#pragma once

// The comparison of two existing result sets, without running the engine: two
// files, or every file of two folders (for example the kept run folders of an
// engine build before and after a change that must not move the results).

#include <filesystem>
#include <ostream>

#include "tools/golden-compare/tolerance.h"

namespace korvane::golden {

// Compares actual with expected and prints the report to out; returns true
// when every file agrees and both folders hold the same file names. Throws
// std::runtime_error when a path cannot be read, when one path is a folder
// and the other is not, or when the expected folder holds no file at all (a
// wrong path must not pass as "nothing differs").
bool compare_paths(const std::filesystem::path& expected, const std::filesystem::path& actual,
                   const Tolerance& tolerance, std::ostream& out);

}  // namespace korvane::golden
