#include "engine/input_reader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/crosssec/crosssec_assignments.h"
#include "engine/derived_values.h"
#include "engine/detector_lines_reader.h"
#include "engine/diffusion_values.h"
#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/free_format_reader.h"
#include "engine/header_lines_reader.h"
#include "engine/input_messages.h"
#include "engine/layer_table_reader.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

void read_input_lines(FreeFormatReader& reader, const RunContext& context, EngineState& state) {
    read_header_lines(reader, state);
    auto& columns = state.columns;
    read_layer_table(reader, columns, state.slabs, context.log);
    resolve_diffusion_values(state.slabs);
    read_detector_lines(reader, context, state);
}

}  // namespace

void read_input(const RunContext& context, EngineState& state) {
    const std::string name = state.files.input.str();
    std::ifstream file(context.in_working_folder(name));
    if (!file) throw EngineStop({"Cannot open file  " + name}, /*wait_for_key=*/true);

    FreeFormatReader reader(file, name);
    try {
        read_input_lines(reader, context, state);
    } catch (const FreeFormatError& error) {
        throw EngineStop({read_error_line(error)});
    }
    file.close();

    apply_input_geometry(context, state);
}

RunInput run_input_of(const EngineState& state) {
    RunInput input;
    input.options = state.options;
    input.beam = state.beam;
    input.columns = optional_columns_of(state.columns);
    input.slabs = state.slabs;
    input.detector = state.detector;
    if (!(state.files.raw_data == "NULL")) input.raw_data_file = state.files.raw_data.str();
    input.evaluated_cross_sections = state.evaluated_cross_sections;
    return input;
}

std::vector<IsotopeCrossSections> read_evaluated_cross_sections(
    const RunContext& context, const std::filesystem::path& input_file) {
    const std::filesystem::path assignments =
        context.in_working_folder(input_file.string()).parent_path() / kCrossSectionAssignmentFile;
    if (!std::filesystem::exists(assignments)) return {};
    try {
        std::vector<IsotopeCrossSections> isotopes = load_assigned_cross_sections(assignments);
        context.log << " Evaluated cross sections : " << assignments.filename().string() << " ("
                    << isotopes.size() << (isotopes.size() == 1 ? " isotope" : " isotopes")
                    << ")\n";
        return isotopes;
    } catch (const FileLineError& error) {
        throw EngineStop({std::string("Input Error! ") + error.what()}, false, StopKind::input);
    }
}

RunInput read_run_input(const RunContext& context, const RunFiles& files,
                        MassFields* file_mass_fields) {
    const auto state = make_run_state();
    state->files = files;
    read_input(context, *state);
    if (file_mass_fields) *file_mass_fields = mass_fields_of(*state);
    RunInput input = run_input_of(*state);
    input.evaluated_cross_sections = read_evaluated_cross_sections(context, files.input.trimmed());
    return input;
}

}  // namespace sintrel
