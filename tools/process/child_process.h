#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One way to run another program on plain POSIX calls: no shell, standard
// input at its end, standard output and error into files, waited for or
// polled, ended when its owner goes. Used by the desktop program for the
// engine, by the golden-test runner and by the benchmark timer.
namespace korvane::process {

struct LaunchSpec {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // after the program name
    std::filesystem::path working_folder;
    // Created or emptied; a relative name is taken in the working folder.
    std::filesystem::path stdout_file;
    std::filesystem::path stderr_file;
};

struct ProcessEnd {
    std::optional<int> exit_code;  // when the program ended by itself
    std::optional<int> signal;     // when a signal ended it
    double cpu_seconds = 0.0;      // user and system time of the process
    long peak_memory_kb = 0;       // its largest resident set

    bool succeeded() const { return exit_code == 0; }
    // "exited with status 2", "ended by signal 11 (Segmentation fault)".
    std::string describe() const;
};

// The program could not be started (missing, not executable, an output file
// that cannot be made); the message names the program and the reason.
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ChildProcess {
public:
    // Starts the program. Only the three standard descriptors are passed on;
    // the environment is this process's. Throws LaunchError.
    static ChildProcess Start(const LaunchSpec& spec);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A process still running when its owner goes is terminated and reaped.
    ~ChildProcess();

    // The end once the process has ended, without waiting.
    std::optional<ProcessEnd> Poll();
    // Waits without time limit until the process has ended.
    ProcessEnd Wait();
    // Asks the process to end (SIGTERM); Poll or Wait then reap it.
    void Terminate();
    pid_t Id() const { return pid_; }

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    std::optional<ProcessEnd> Reap(bool wait);

    pid_t pid_ = -1;
    std::optional<ProcessEnd> end_;
};

// Starts the program and waits for it.
ProcessEnd RunToEnd(const LaunchSpec& spec);

}  // namespace korvane::process
