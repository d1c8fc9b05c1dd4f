#include "tools/process/child_process.h"
#include "engine/units_and_constants.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace korvane::process {
namespace {

constexpr mode_t kOutputFileMode = 0644;
constexpr int kFirstUnsharedDescriptor = 3;  // after standard input, output and error
constexpr const char* kEmptyInput = "/dev/null";
constexpr int kOutputFlags = O_WRONLY | O_CREAT | O_TRUNC;

// posix_spawn's file actions, released however the start ends.
class SpawnActions {
public:
    explicit SpawnActions(std::string program) : program_(std::move(program)) {
        posix_spawn_file_actions_init(&actions_);
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &actions_; }

    void Check(int result, const char* what) const {
        if (result != 0) {
            throw LaunchError("cannot prepare the start of " + program_ + " (" + what +
                              "): " + std::strerror(result));
        }
    }

private:
    std::string program_;
    posix_spawn_file_actions_t actions_;
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) +
           static_cast<double>(time.tv_usec) * sintrel::kSecondsPerMicrosecond;
}

}  // namespace

std::string ProcessEnd::describe() const {
    if (exit_code) return "exited with status " + std::to_string(*exit_code);
    if (signal) {
        const char* name = ::strsignal(*signal);
        return "ended by signal " + std::to_string(*signal) +
               (name != nullptr ? std::string(" (") + name + ")" : std::string());
    }
    return "ended without a known status";
}

ChildProcess ChildProcess::Start(const LaunchSpec& spec) {
    const std::string program = spec.program.string();
    SpawnActions actions(program);
    if (!spec.working_folder.empty()) {
        actions.Check(
            posix_spawn_file_actions_addchdir_np(actions.Get(), spec.working_folder.c_str()),
            "working folder");
    }
    actions.Check(
        posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, kEmptyInput, O_RDONLY, 0),
        "standard input");
    actions.Check(
        posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, spec.stdout_file.c_str(),
                                         kOutputFlags, kOutputFileMode),
        "standard output");
    actions.Check(
        posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, spec.stderr_file.c_str(),
                                         kOutputFlags, kOutputFileMode),
        "standard error");
    actions.Check(posix_spawn_file_actions_addclosefrom_np(actions.Get(), kFirstUnsharedDescriptor),
                  "descriptors");

    std::vector<std::string> words{program};
    words.insert(words.end(), spec.arguments.begin(), spec.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int result =
        ::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (result != 0) throw LaunchError(program + ": " + std::strerror(result));
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), end_(std::move(other.end_)) {}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || end_) return;
    Terminate();
    Reap(true);
}

void ChildProcess::Terminate() {
    if (pid_ > 0 && !end_) ::kill(pid_, SIGTERM);
}

std::optional<ProcessEnd> ChildProcess::Reap(bool wait) {
    if (end_ || pid_ <= 0) return end_;
    int status = 0;
    rusage usage{};
    pid_t reaped = 0;
    do {
        reaped = ::wait4(pid_, &status, wait ? 0 : WNOHANG, &usage);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) return std::nullopt;
    if (reaped < 0) {
        // Reaped elsewhere (a handler of the whole program): its status is
        // lost, the process has ended.
        end_ = ProcessEnd{};
        return end_;
    }
    ProcessEnd end;
    if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    end.peak_memory_kb = usage.ru_maxrss;
    end_ = end;
    return end_;
}

std::optional<ProcessEnd> ChildProcess::Poll() {
    return Reap(false);
}

ProcessEnd ChildProcess::Wait() {
    if (const std::optional<ProcessEnd> end = Reap(true)) return *end;
    throw std::logic_error("waiting for a process that was never started");
}

ProcessEnd RunToEnd(const LaunchSpec& spec) {
    return ChildProcess::Start(spec).Wait();
}

}  // namespace korvane::process
