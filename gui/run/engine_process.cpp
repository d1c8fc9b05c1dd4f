#include "gui/run/engine_process.h"

#include <cstring>
#include <utility>

#include "gui/run/run_error.h"

namespace korvane {
namespace {

EngineEnd EngineEndOf(const process::ProcessEnd& end) {
    return EngineEnd{end.exit_code, end.signal};
}

}  // namespace

std::string EngineEnd::AbnormalEndNote() const {
    if (!signal) return {};
    const char* description = ::strsignal(*signal);
    return std::string(kEngineProgramName) + " was ended by signal " + std::to_string(*signal) +
           (description ? std::string(" (") + description + ")" : std::string()) + ".";
}

EngineProcess EngineProcess::Start(const EngineCommand& command) {
    try {
        return EngineProcess(process::ChildProcess::Start(
            {command.program, command.arguments, command.working_folder, command.stdout_file,
             command.stderr_file}));
    } catch (const process::LaunchError& error) {
        throw RunError(std::string("The simulation engine could not be started: ") + error.what());
    }
}

EngineProcess::EngineProcess(EngineProcess&& other) noexcept = default;

EngineProcess::~EngineProcess() = default;

std::optional<EngineEnd> EngineProcess::Poll() {
    if (const std::optional<process::ProcessEnd> end = child_.Poll()) return EngineEndOf(*end);
    return std::nullopt;
}

EngineEnd EngineProcess::Wait() {
    return EngineEndOf(child_.Wait());
}

}  // namespace korvane
