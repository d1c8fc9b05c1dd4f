#include "engine/input_reader.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/derived_values.h"
#include "engine/detector_lines_reader.h"
#include "engine/diffusion_values.h"
#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/free_format_reader.h"
#include "engine/input_messages.h"
#include "engine/input_units.h"
#include "engine/layer_table_reader.h"
#include "engine/text_helpers.h"

namespace sintrel {

namespace {

constexpr int kCommentLinesAfterBeam = 9;
constexpr std::string_view kNaturalIsotopes = "*";

// One value for each of the ten columns.
void read_column_row(FreeFormatReader& reader, std::array<ElementColumn, kMaxColumns>& columns,
                     double ElementColumn::*field) {
    reader.start_list();
    for (ElementColumn& column : columns) column.*field = reader.next_real();
}

// Z 0 marks an empty column; otherwise Z must name a row of the isotope
// table, 1 to 83.
void check_column_z(const std::array<ElementColumn, kMaxColumns>& columns) {
    for (int index = 0; index < kMaxColumns; ++index) {
        const double z = columns[index].z;
        if (z == 0.0 || (z >= 1.0 && z <= kHighestCalculableZ)) continue;
        FreeLine line;
        line << "Input Error! Element column" << index + 1 << "has Z =" << z
             << "; the engine calculates Z 1 to" << kHighestCalculableZ
             << "(Z = 0 for an empty column)";
        throw EngineStop({line.str().substr(1)});
    }
}

// Line 16: "*" for the natural isotopes, otherwise a mass in amu.
void read_mass_row(FreeFormatReader& reader, std::array<ElementColumn, kMaxColumns>& columns) {
    const std::vector<std::string> words = split_line(reader.read_line());
    for (int index = 0; index < kMaxColumns; ++index) {
        const std::string word =
            index < static_cast<int>(words.size()) ? words[index] : std::string();
        columns[index].mass_field_amu = word == kNaturalIsotopes ? 0.0 : parse_real(word);
    }
}

void read_input_lines(FreeFormatReader& reader, const RunContext& context, EngineState& state) {
    reader.skip_lines(1);
    state.options = run_options_from_keywords(split_line(reader.read_line()));
    reader.skip_lines(1);

    reader.start_list();
    state.beam.incident_energy_eV = reader.next_real() * kEvPerKev;
    reader.start_list();
    state.beam.z1 = reader.next_real();
    state.beam.m1_amu = reader.next_real();
    reader.skip_lines(kCommentLinesAfterBeam);

    auto& columns = state.columns;
    read_column_row(reader, columns, &ElementColumn::z);
    check_column_z(columns);
    read_mass_row(reader, columns);
    read_column_row(reader, columns, &ElementColumn::equilibrium_ion_fraction);
    read_column_row(reader, columns, &ElementColumn::initial_ion_fraction);
    read_column_row(reader, columns, &ElementColumn::capture_cross_section_1e15_cm2);
    read_column_row(reader, columns, &ElementColumn::exchange_region_1e15_atoms_cm2);
    reader.skip_lines(1);
    read_column_row(reader, columns, &ElementColumn::stopping_coefficient);
    read_column_row(reader, columns, &ElementColumn::straggling_coefficient);
    reader.skip_lines(1);  // "Start" ruler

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
    input.columns = state.columns;
    input.slabs = state.slabs;
    input.detector = state.detector;
    if (!(state.files.raw_data == "NULL")) input.raw_data_file = state.files.raw_data.str();
    return input;
}

RunInput read_run_input(const RunContext& context, const RunFiles& files) {
    const auto state = make_run_state();
    state->files = files;
    read_input(context, *state);
    return run_input_of(*state);
}

}  // namespace sintrel
