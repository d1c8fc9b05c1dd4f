#pragma once

// Starts a program in a given working folder with standard input at its end
// (as when the desktop program starts the engine) and its standard output and
// standard error written to two files of that folder, and waits for it.

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::golden {

struct ProgramEnd {
    bool exited_normally = false;  // false: ended by a signal
    int exit_code = 0;             // when exited_normally
    int signal_number = 0;         // when not

    bool succeeded() const { return exited_normally && exit_code == 0; }
    std::string describe() const;
};

// Throws std::runtime_error when the program cannot be started at all.
ProgramEnd run_program_in_folder(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::filesystem::path& working_folder,
                                 const std::string& stdout_file_name,
                                 const std::string& stderr_file_name);

}  // namespace korvane::golden
