#include "engine/engine_main.h"

#include <iostream>
#include <string>

#include "engine/check_file.h"
#include "engine/command_line.h"
#include "engine/engine_state.h"
#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/input_reader.h"
#include "engine/isotope_table.h"
#include "engine/keyword_summary.h"
#include "engine/physics/xray_lines.h"
#include "engine/result_folder.h"
#include "engine/run_passes.h"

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

void run_steps(const std::vector<std::string>& arguments, const RunContext& context) {
    print_free(context, std::string("Version : ") + kVersion);
    check_result_folder(context);

    const CommandLine command_line = parse_command_line(arguments);
    const auto state = make_run_state();
    state->files.input = command_line.input;
    state->files.close_encounter_in = command_line.close_encounter_in;
    state->files.close_encounter_out = command_line.close_encounter_out;
    state->files.raw_data = RawDataName("NULL");
    context.log << (FreeLine() << state->files.input.trimmed()
                               << state->files.close_encounter_in.trimmed()
                               << state->files.close_encounter_out.trimmed())
                       .str()
                << "\n";
    if (state->files.input == "NULL") state->files.input = FileName(kDefaultInputFile);

    state->xray_lines = read_binding_energies(context.data_files);
    read_input(context, *state);
    read_isotope_table(context, *state);
    write_check_file(context, *state);

    run_simulation(context, *state);
    print_keyword_summary(state->options, context.log);
}

}  // namespace

void run_engine(const std::vector<std::string>& arguments, const RunContext& context) {
    try {
        run_steps(arguments, context);
    } catch (const EngineStop& stop) {
        report_stop(stop, context);
    } catch (const std::exception& error) {
        // Not a condition of the run itself (for example a failed write):
        // still end with the message on the run log.
        print_free(context, std::string("Error! ") + error.what());
    }
    context.log.flush();
}

void engine_main(int argc, const char* const* argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const RunContext context{std::cout, std::cin, ".",
                             DataFileLocator::for_executable(argc > 0 ? argv[0] : "Sintrel")};
    run_engine(arguments, context);
}

}  // namespace sintrel
