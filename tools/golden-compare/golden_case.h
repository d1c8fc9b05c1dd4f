#pragma once

// One golden case: the engine inputs it copies into a fresh run folder and
// the command line the engine gets there. A case folder holds
//
//   case.txt        "input <path below the source tree>" lines and at most one
//                   "arguments <words...>" line ('#' starts a comment)
//   tolerance.txt   the numeric tolerance of the comparison
//   expected/       every file the run writes, as the run folder holds them
//                   (stdout.txt and stderr.txt are the engine's two streams)

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::golden {

struct GoldenCase {
    std::vector<std::filesystem::path> inputs;  // relative to the source tree
    std::vector<std::string> arguments;
};

inline constexpr const char* kCaseFileName = "case.txt";
inline constexpr const char* kToleranceFileName = "tolerance.txt";
inline constexpr const char* kExpectedFolderName = "expected";
inline constexpr const char* kStdoutFileName = "stdout.txt";
inline constexpr const char* kStderrFileName = "stderr.txt";

// Throws std::runtime_error naming the file and line for an unknown keyword,
// an input path that is absolute or climbs out of the source tree, two inputs
// with the same file name, or a case without inputs.
GoldenCase parse_case_text(const std::string& text, const std::string& source_name);
GoldenCase read_case_file(const std::filesystem::path& path);

}  // namespace korvane::golden
