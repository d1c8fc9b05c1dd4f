#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "gui/run/engine_command.h"
#include "tools/process/child_process.h"

// The engine as a separate process. A window starts it and then either asks
// now and then whether it has ended (Poll, without blocking) or waits for it.
namespace korvane {

struct EngineEnd {
    // Exit status when the engine ended normally; the engine gives no meaning
    // to it.
    std::optional<int> exit_code;
    // The signal that ended the engine (a crash, or a kill).
    std::optional<int> signal;

    // A line for the user when the engine did not end normally
    // ("Sintrel was ended by signal 11 (Segmentation fault)."); empty
    // otherwise.
    std::string AbnormalEndNote() const;
};

class EngineProcess {
public:
    // Starts the command: the standard streams are opened as the command
    // says, no other descriptor of this process is passed on, and the
    // environment is this process's. Throws RunError when the program cannot
    // be started (missing, not executable, a file that cannot be opened).
    static EngineProcess Start(const EngineCommand& command);

    EngineProcess(EngineProcess&& other) noexcept;
    EngineProcess& operator=(EngineProcess&&) = delete;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    // A process still running when its owner goes (the program is closing)
    // is terminated and reaped.
    ~EngineProcess();

    // The end of the process once it has ended, without waiting.
    std::optional<EngineEnd> Poll();
    // Waits without time limit until the process has ended.
    EngineEnd Wait();

    pid_t Id() const { return child_.Id(); }

private:
    explicit EngineProcess(process::ChildProcess child) : child_(std::move(child)) {}

    process::ChildProcess child_;
};

}  // namespace korvane
