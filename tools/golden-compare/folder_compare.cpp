#include "tools/golden-compare/folder_compare.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace korvane::golden {

std::vector<std::string> list_files(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

FolderComparison compare_file_sets(const std::filesystem::path& expected_root,
                                   const std::vector<std::string>& expected_files,
                                   const std::filesystem::path& actual_root,
                                   const std::vector<std::string>& actual_files,
                                   const Tolerance& tolerance, std::size_t max_reported_lines) {
    const std::set<std::string> expected(expected_files.begin(), expected_files.end());
    const std::set<std::string> actual(actual_files.begin(), actual_files.end());
    FolderComparison result;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::back_inserter(result.missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::back_inserter(result.extra));
    for (const std::string& name : expected) {
        if (!actual.contains(name)) continue;
        ++result.compared_file_count;
        TextComparison comparison =
            compare_texts(read_whole_file(expected_root / name),
                          read_whole_file(actual_root / name), tolerance, max_reported_lines);
        if (!comparison.same()) result.differing.push_back({name, std::move(comparison)});
    }
    return result;
}

}  // namespace korvane::golden
