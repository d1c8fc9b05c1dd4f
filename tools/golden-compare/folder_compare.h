#pragma once

// Comparison of a set of expected result files with the set a run wrote:
// files present on one side only, and per file the line differences.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/golden-compare/text_compare.h"
#include "tools/golden-compare/tolerance.h"

namespace korvane::golden {

struct FileDifference {
    std::string relative_path;  // with '/' separators, e.g. "spc/14.tspc"
    TextComparison comparison;
};

struct FolderComparison {
    std::vector<std::string> missing;  // expected, but not written by the run
    std::vector<std::string> extra;    // written by the run, but not expected
    std::vector<FileDifference> differing;
    std::size_t compared_file_count = 0;

    bool same() const { return missing.empty() && extra.empty() && differing.empty(); }
};

// Every regular file below root, as sorted relative paths with '/' separators.
std::vector<std::string> list_files(const std::filesystem::path& root);

std::string read_whole_file(const std::filesystem::path& path);

// Compares the named files below the two roots; files named on one side only
// are reported as missing or extra and not compared.
FolderComparison compare_file_sets(const std::filesystem::path& expected_root,
                                   const std::vector<std::string>& expected_files,
                                   const std::filesystem::path& actual_root,
                                   const std::vector<std::string>& actual_files,
                                   const Tolerance& tolerance,
                                   std::size_t max_reported_lines = kDefaultReportedLines);

}  // namespace korvane::golden
