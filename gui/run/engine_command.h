#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// How the engine is started for a run: the program "Sintrel" of the program
// folder, in the program folder, its standard output and standard error
// written to "stdout.txt" and "stderr.txt" there and its standard input at
// its end (so a stop that waits for a key press ends at once). No shell is
// involved; the program is started directly.
namespace korvane {

inline constexpr std::string_view kEngineProgramName = "Sintrel";
inline constexpr std::string_view kStdoutFileName = "stdout.txt";
inline constexpr std::string_view kStderrFileName = "stderr.txt";

struct EngineCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // after the program name; none for a run
    std::filesystem::path working_folder;
    std::filesystem::path stdout_file;
    std::filesystem::path stderr_file;
};

EngineCommand EngineCommandFor(const std::filesystem::path& program_folder);

}  // namespace korvane
