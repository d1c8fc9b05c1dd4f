#include "engine/header_lines_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/input_checks.h"
#include "engine/input_reader.h"
#include "engine/run_options.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr int kCommentLinesAfterBeam = 9;
constexpr std::string_view kNaturalIsotopes = "*";

// A Z is checked against the isotope table after it is read.
constexpr ValueRange kAnyFiniteValue{-1.0e300, 1.0e300, false};

std::string column_field(std::string_view row, int index) {
    return std::string(row) + " of element column " + std::to_string(index + 1);
}

// One value for each of the ten columns.
void read_column_row(FreeFormatReader& reader, std::array<ElementColumn, kMaxColumns>& columns,
                     double ElementColumn::*field, std::string_view row, const ValueRange& range) {
    reader.start_list();
    for (int index = 0; index < kMaxColumns; ++index) {
        columns[index].*field = next_checked_real(reader, column_field(row, index), range);
    }
}

// Z 0 marks an empty column; otherwise Z must name a row of the isotope
// table, 1 to 83.
void read_z_row(FreeFormatReader& reader, std::array<ElementColumn, kMaxColumns>& columns) {
    reader.start_list();
    for (int index = 0; index < kMaxColumns; ++index) {
        const double z = next_checked_real(reader, column_field("Z", index), kAnyFiniteValue);
        columns[index].z = z;
        if (z == 0.0 || (z >= 1.0 && z <= kHighestCalculableZ)) continue;
        FreeLine line;
        line << "Input Error! Element column" << index + 1 << "has Z =" << z
             << "; the engine calculates Z 1 to" << kHighestCalculableZ
             << "(Z = 0 for an empty column) (" + reader.file_name() + ", line " +
                    std::to_string(reader.line_number()) + ")";
        throw EngineStop({line.str().substr(1)});
    }
}

// "*" for the natural isotopes, otherwise a mass in amu. A column the line
// does not reach reads as 0 (natural isotopes) as it always has.
void read_mass_row(FreeFormatReader& reader, std::array<ElementColumn, kMaxColumns>& columns) {
    const std::vector<std::string> words = split_line(reader.read_line());
    for (int index = 0; index < kMaxColumns; ++index) {
        const std::string word =
            index < static_cast<int>(words.size()) ? words[index] : std::string();
        if (word == kNaturalIsotopes || word.empty()) {
            columns[index].chosen_mass_amu.reset();
            continue;
        }
        columns[index].chosen_mass_amu =
            checked_word({reader.file_name(), reader.line_number(), column_field("mass", index)},
                         word, kMassRange_amu);
    }
}

}  // namespace

void read_header_lines(FreeFormatReader& reader, EngineState& state) {
    reader.skip_lines(1);
    state.options = run_options_from_keywords(split_line(reader.read_line()));
    reader.skip_lines(1);

    reader.start_list();
    state.beam.incident_energy_eV =
        next_checked_real(reader, "incident energy (keV)", kIncidentEnergyRange_keV) * kEvPerKev;
    reader.start_list();
    state.beam.z1 = next_checked_real(reader, "projectile Z1", kProjectileZRange);
    state.beam.m1_amu = next_checked_real(reader, "projectile mass M1 (amu)", kMassRange_amu);
    reader.skip_lines(kCommentLinesAfterBeam);

    auto& columns = state.columns;
    read_z_row(reader, columns);
    read_mass_row(reader, columns);
    read_column_row(reader, columns, &ElementColumn::equilibrium_ion_fraction,
                    "equilibrium ion fraction", kFractionRange);
    read_column_row(reader, columns, &ElementColumn::initial_ion_fraction, "initial ion fraction",
                    kFractionRange);
    read_column_row(reader, columns, &ElementColumn::capture_cross_section_1e15_cm2,
                    "electron capture cross section", kNonNegativeRange);
    read_column_row(reader, columns, &ElementColumn::exchange_region_1e15_atoms_cm2,
                    "charge exchange region", kNonNegativeRange);
    reader.skip_lines(1);
    read_column_row(reader, columns, &ElementColumn::stopping_coefficient,
                    "stopping power coefficient", kNonNegativeRange);
    read_column_row(reader, columns, &ElementColumn::straggling_coefficient,
                    "straggling coefficient", kNonNegativeRange);
    reader.skip_lines(1);  // "Start" ruler
}

}  // namespace sintrel
