#pragma once

// Small R33 texts and a scratch folder for the cross-section tests. The
// numbers are made up for the tests; they are not physical data.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace r33_test {

// A made-up 16O(p,p)16O table at 165 degrees in mb/sr; one header key per
// line, so the Data line is line 11 and the first point line 12.
inline const std::string kOxygenHeader =
    "Comment: made up for the tests, not physical data\n"  // 1
    "Reaction: 16O(p,p)16O\n"                              // 2
    "Masses: 15.995, 1.008, 1.008, 15.995\n"               // 3
    "Zeds: 8, 1, 1, 8\n"                                   // 4
    "Qvalue: 0, 0, 0, 0, 0\n"                              // 5
    "Distribution: Energy\n"                               // 6
    "Theta: 165\n"                                         // 7
    "Enfactors: 1.0, 0.0, 0.0, 1.0\n"                      // 8
    "Sigfactors: 1.0, 0.0\n"                               // 9
    "Units: mb\n";                                         // 10
inline const std::string kOxygenData =
    "Data:\n"                  // 11
    "1000.0 0.0 250.0 5.0\n"   // 12
    "2000.0 0.0 500.0 10.0\n"  // 13
    "EndData:\n";              // 14

// The header with the line that starts with key replaced (line numbers stay).
inline std::string with_line(std::string text, const std::string& key,
                             const std::string& replacement) {
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) return text;
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, replacement);
}

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("korvane_r33_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace r33_test
