#include "gui/run/engine_command.h"

namespace korvane {

EngineCommand EngineCommandFor(const std::filesystem::path& program_folder) {
    return EngineCommand{.program = program_folder / kEngineProgramName,
                         .arguments = {},
                         .working_folder = program_folder,
                         .stdout_file = program_folder / kStdoutFileName,
                         .stderr_file = program_folder / kStderrFileName};
}

}  // namespace korvane
