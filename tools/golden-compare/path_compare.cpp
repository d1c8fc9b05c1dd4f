#include "tools/golden-compare/path_compare.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/golden-compare/comparison_report.h"
#include "tools/golden-compare/folder_compare.h"
#include "tools/golden-compare/text_compare.h"

namespace korvane::golden {

namespace fs = std::filesystem;

bool compare_paths(const fs::path& expected, const fs::path& actual, const Tolerance& tolerance,
                   std::ostream& out) {
    const bool expected_is_folder = fs::is_directory(expected);
    const bool actual_is_folder = fs::is_directory(actual);
    if (expected_is_folder != actual_is_folder) {
        const fs::path& folder = expected_is_folder ? expected : actual;
        const fs::path& other = expected_is_folder ? actual : expected;
        throw std::runtime_error(folder.string() + " is a folder, but " + other.string() +
                                 (fs::exists(other) ? " is not" : " does not exist"));
    }
    if (expected_is_folder) {
        const std::vector<std::string> expected_files = list_files(expected);
        if (expected_files.empty())
            throw std::runtime_error("no result files below " + expected.string());
        const FolderComparison comparison =
            compare_file_sets(expected, expected_files, actual, list_files(actual), tolerance);
        print_folder_comparison(out, comparison, tolerance);
        return comparison.same();
    }
    const TextComparison comparison =
        compare_texts(read_whole_file(expected), read_whole_file(actual), tolerance);
    print_text_comparison(out, actual.string(), comparison);
    return comparison.same();
}

}  // namespace korvane::golden
