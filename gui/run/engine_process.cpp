#include "gui/run/engine_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "gui/run/run_error.h"

extern char** environ;

namespace korvane {
namespace {

constexpr mode_t kMessageFileMode = 0644;
constexpr int kFirstUnsharedDescriptor = 3;  // after standard input, output and error
constexpr const char* kEmptyInput = "/dev/null";

// posix_spawn's file actions, released however the start ends.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &actions_; }

    void Check(int result, const char* what) const {
        if (result != 0) {
            throw RunError(std::string("Cannot prepare the engine start (") + what +
                           "): " + std::strerror(result));
        }
    }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::string EngineEnd::AbnormalEndNote() const {
    if (!signal) return {};
    const char* description = ::strsignal(*signal);
    return std::string(kEngineProgramName) + " was ended by signal " + std::to_string(*signal) +
           (description ? std::string(" (") + description + ")" : std::string()) + ".";
}

EngineProcess EngineProcess::Start(const EngineCommand& command) {
    SpawnActions actions;
    constexpr int kMessageFlags = O_WRONLY | O_CREAT | O_TRUNC;
    actions.Check(
        posix_spawn_file_actions_addchdir_np(actions.Get(), command.working_folder.c_str()),
        "working folder");
    actions.Check(
        posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, kEmptyInput, O_RDONLY, 0),
        "standard input");
    actions.Check(
        posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, command.stdout_file.c_str(),
                                         kMessageFlags, kMessageFileMode),
        "standard output");
    actions.Check(
        posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, command.stderr_file.c_str(),
                                         kMessageFlags, kMessageFileMode),
        "standard error");
    actions.Check(posix_spawn_file_actions_addclosefrom_np(actions.Get(), kFirstUnsharedDescriptor),
                  "descriptors");

    const std::string program = command.program.string();
    std::vector<std::string> words{program};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int result =
        ::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (result != 0) {
        throw RunError("The simulation engine could not be started: " + program + ": " +
                       std::strerror(result));
    }
    return EngineProcess(pid);
}

EngineProcess::EngineProcess(EngineProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), end_(std::move(other.end_)) {}

EngineProcess::~EngineProcess() {
    if (pid_ <= 0 || end_) return;
    ::kill(pid_, SIGTERM);
    Reap(true);
}

std::optional<EngineEnd> EngineProcess::Reap(bool wait) {
    if (end_ || pid_ <= 0) return end_;
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) return std::nullopt;
    if (reaped < 0) {
        // Reaped elsewhere (a handler of the whole program): its status is
        // lost, the process has ended.
        end_ = EngineEnd{};
        return end_;
    }
    EngineEnd end;
    if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end_ = end;
    return end_;
}

std::optional<EngineEnd> EngineProcess::Poll() {
    return Reap(false);
}

EngineEnd EngineProcess::Wait() {
    if (const std::optional<EngineEnd> end = Reap(true)) return *end;
    throw std::logic_error("waiting for an engine process that was never started");
}

}  // namespace korvane
