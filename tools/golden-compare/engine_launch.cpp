#include "tools/golden-compare/engine_launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace korvane::golden {
namespace {

// Exit code of the child when it cannot become the program (the shell's
// "command not found" convention).
constexpr int kExecFailedExitCode = 127;
constexpr mode_t kOutputFileMode = 0644;

// Runs in the forked child only: point the three standard streams at their
// files and become the program. Uses nothing but system calls.
[[noreturn]] void become_program(const char* program, char* const* argv, const char* folder,
                                 const char* stdout_path, const char* stderr_path) {
    if (::chdir(folder) != 0) ::_exit(kExecFailedExitCode);
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open(stdout_path, O_WRONLY | O_CREAT | O_TRUNC, kOutputFileMode);
    const int errors = ::open(stderr_path, O_WRONLY | O_CREAT | O_TRUNC, kOutputFileMode);
    if (input < 0 || output < 0 || errors < 0) ::_exit(kExecFailedExitCode);
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
        ::dup2(errors, STDERR_FILENO) < 0)
        ::_exit(kExecFailedExitCode);
    ::execv(program, argv);
    ::_exit(kExecFailedExitCode);
}

}  // namespace

std::string ProgramEnd::describe() const {
    if (!exited_normally) return "ended by signal " + std::to_string(signal_number);
    return "exited with status " + std::to_string(exit_code);
}

ProgramEnd run_program_in_folder(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::filesystem::path& working_folder,
                                 const std::string& stdout_file_name,
                                 const std::string& stderr_file_name) {
    const std::string program_path = std::filesystem::absolute(program).string();
    if (::access(program_path.c_str(), X_OK) != 0)
        throw std::runtime_error("cannot run " + program_path + ": " + std::strerror(errno));
    const std::string folder = working_folder.string();

    // Everything the child needs is prepared before fork, so that the child
    // allocates nothing.
    std::vector<std::string> words{program_path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error(std::string("cannot start a process: ") + std::strerror(errno));
    if (child == 0)
        become_program(program_path.c_str(), argv.data(), folder.c_str(), stdout_file_name.c_str(),
                       stderr_file_name.c_str());

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("cannot wait for ") + program_path + ": " +
                                     std::strerror(errno));
    }
    ProgramEnd end;
    end.exited_normally = WIFEXITED(status);
    if (end.exited_normally)
        end.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal_number = WTERMSIG(status);
    return end;
}

}  // namespace korvane::golden
