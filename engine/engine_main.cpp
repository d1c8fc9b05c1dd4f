#include "engine/engine_main.h"

#include <iostream>
#include <string>

#include "engine/check_file.h"
#include "engine/command_line.h"
#include "engine/engine_state.h"
#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/input_reader.h"
#include "engine/keyword_summary.h"
#include "engine/repeated_warnings.h"
#include "engine/result_files.h"
#include "engine/result_folder.h"
#include "engine/run_output.h"
#include "engine/simulate.h"

namespace sintrel {

namespace {

constexpr char kVersion[] = "0.98.32";
constexpr char kDefaultInputFile[] = "strag.dat";

void print_free(const RunContext& context, std::string_view text) {
    context.log << (FreeLine() << text).str() << "\n";
}

void report_stop(const EngineStop& stop, const RunContext& context) {
    for (const std::string& line : stop.lines()) print_free(context, line);
    if (!stop.wait_for_key()) return;
    print_free(context, "Push RETURN key");
    context.log.flush();
    std::string ignored;
    std::getline(context.keys, ignored);
}

// Where a run is, for the exit status of a stop that does not say itself.
enum class RunPhase { input, data_files, simulation };

int exit_status_of(const EngineStop& stop, RunPhase phase) {
    if (stop.kind() == StopKind::data_file) return kExitDataFileError;
    if (stop.kind() == StopKind::input) return kExitInputError;
    if (!stop.lines().empty() && stop.lines().front().starts_with("Data File Error"))
        return kExitDataFileError;
    switch (phase) {
        case RunPhase::input:
            return kExitInputError;
        case RunPhase::data_files:
            return kExitDataFileError;
        case RunPhase::simulation:
            break;
    }
    return kExitRunStopped;
}

std::string_view exit_status_name(int status) {
    switch (status) {
        case kExitInputError:
            return "input error";
        case kExitDataFileError:
            return "data file error";
        default:
            return "run stopped";
    }
}

void run_steps(const std::vector<std::string>& arguments, const RunContext& context,
               RepeatedWarningLog& warnings, RunPhase& phase) {
    phase = RunPhase::input;
    print_free(context, std::string("Version : ") + kVersion);
    check_result_folder(context);

    const CommandLine command_line = parse_command_line(arguments);
    RunFiles files;
    files.input = command_line.input;
    files.close_encounter_in = command_line.close_encounter_in;
    files.close_encounter_out = command_line.close_encounter_out;
    files.raw_data = RawDataName("NULL");
    context.log << (FreeLine() << files.input.trimmed() << files.close_encounter_in.trimmed()
                               << files.close_encounter_out.trimmed())
                       .str()
                << "\n";
    if (files.input == "NULL") files.input = FileName(kDefaultInputFile);

    const PhysicsData data(context.data_files);
    // The binding energies are read first: a damaged file stops the run
    // before the input is read.
    phase = RunPhase::data_files;
    data.xray_lines();
    phase = RunPhase::input;
    // The check file echoes the file's mass row, also where a column is
    // empty (the run description has nothing there).
    MassFields file_mass_fields{};
    const RunInput input = read_run_input(context, files, &file_mass_fields);
    phase = RunPhase::simulation;

    write_density_file(context, kInitialDensityFile, input.slabs);
    const auto state = prepare_run(input, data, context.log);
    write_density_file(context, kFinalDensityFile, state->slabs);
    write_check_file(context, *state, &file_mass_fields);

    const RunResult result = run_prepared(*state, data, context.log);
    warnings.write_counts();
    // Every value is checked before the first result file is written, so a
    // run that stops here leaves the result files of no spectrum half written.
    check_result_values(result);
    if (input.raw_data_file) write_raw_data_files(context, *input.raw_data_file, result);
    write_result_files(result, result_folder_path(context));
    print_keyword_summary(state->options, context.log);
}

}  // namespace

int run_engine(const std::vector<std::string>& arguments, const RunContext& run_context) {
    // A warning the physics repeats per slab or channel is printed once, and
    // counted.
    RepeatedWarningLog warnings(run_context.log);
    const RunContext context{warnings.stream(), run_context.keys, run_context.working_folder,
                             run_context.data_files};
    RunPhase phase = RunPhase::input;
    int status = kExitNormal;
    try {
        run_steps(arguments, context, warnings, phase);
    } catch (const EngineStop& stop) {
        warnings.write_counts();
        report_stop(stop, context);
        status = exit_status_of(stop, phase);
    } catch (const std::exception& error) {
        warnings.write_counts();
        // Not a condition of the run itself (for example a failed write):
        // still end with the message on the run log.
        print_free(context, std::string("Error! ") + error.what());
        status = kExitRunStopped;
    }
    if (status != kExitNormal) {
        print_free(context, "Run stopped: exit status " + std::to_string(status) + " (" +
                                std::string(exit_status_name(status)) + ")");
    }
    context.log.flush();
    run_context.log.flush();
    return status;
}

int engine_main(int argc, const char* const* argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const RunContext context{std::cout, std::cin, ".",
                             DataFileLocator::for_executable(argc > 0 ? argv[0] : "Sintrel")};
    return run_engine(arguments, context);
}

}  // namespace sintrel
