#include "engine/pcl_slab_builder.h"

#include <cmath>
#include <string>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

template <typename... Items>
std::string message_line(const Items&... items) {
    FreeLine line;
    (line << ... << items);
    return line.str().substr(1);
}

std::string where(const std::string& file_name, int line_number) {
    return "(" + file_name + ", line " + std::to_string(line_number) + ")";
}

void check_line(const PclAtomLine& line, const std::string& file_name, int highest_z) {
    if (!(line.z >= 1.0 && line.z <= highest_z && line.z == std::trunc(line.z))) {
        throw EngineStop({message_line("Error! Z =", line.z, "in the close-encounter file",
                                       where(file_name, line.line_number)),
                          message_line("Z must be a whole number from 1 to", highest_z)});
    }
    if (line.areal_density_1e15_atoms_cm2 < 0.0) {
        throw EngineStop(
            {message_line("Error! Negative areal density", line.areal_density_1e15_atoms_cm2,
                          "in the close-encounter file", where(file_name, line.line_number))});
    }
}

// The column holding Z, or the first empty column, which takes Z.
int column_for(double z, const PclAtomLine& line, const std::string& file_name,
               std::array<ElementColumn, kMaxColumns>& columns) {
    for (int column = 0; column < kMaxColumns; ++column) {
        if (columns[column].z == z) return column;
    }
    for (int column = 0; column < kMaxColumns; ++column) {
        if (!is_empty_column(columns[column])) continue;
        columns[column].z = z;
        return column;
    }
    throw EngineStop({message_line("Error! The close-encounter file names more than", kMaxColumns,
                                   "different elements: Z =", z, "has no free column",
                                   where(file_name, line.line_number))});
}

// Clears the columns and every slab written so far; slabs beyond the input
// file's take the last input slab's density, which is returned for the
// slabs not written yet.
double clear_target(std::array<ElementColumn, kMaxColumns>& columns, SlabTable& table) {
    const int input_slab_count = table.slab_count;
    const double last_input_density =
        input_slab_count > 0 ? table.slabs[input_slab_count - 1].density_g_cm3 : 0.0;
    const auto written = static_cast<int>(table.slabs.reached());
    for (int index = 0; index < written; ++index) {
        Slab& slab = table.slabs[index];
        slab.composition.fill(0.0);
        slab.close_encounter.fill(0.0);
        slab.asymmetry.fill(1.0);
        slab.thickness_atoms_cm2 = 0.0;
        slab.diffusion_1e15_atoms_cm2 = 0.0;
        if (index >= input_slab_count) slab.density_g_cm3 = last_input_density;
    }
    table.slab_count = 0;
    for (ElementColumn& column : columns) {
        column.z = 0.0;
        column.chosen_mass_amu.reset();
    }
    return last_input_density;
}

// A new slab made of the line's atoms alone.
void start_slab(Slab& slab, int column, const PclAtomLine& line) {
    slab.thickness_atoms_cm2 = line.areal_density_1e15_atoms_cm2 * kAtomsCm2Per1e15AtomsCm2;
    slab.composition.fill(0.0);
    slab.composition[column] = 1.0;
    slab.close_encounter[column] = line.probability;
}

// The line's atoms added to the slab: the column's probability is the mean
// weighted by atom counts, the fractions follow the new thickness.
void join_slab(Slab& slab, int column, const PclAtomLine& line) {
    const double added_atoms_cm2 = line.areal_density_1e15_atoms_cm2 * kAtomsCm2Per1e15AtomsCm2;
    const double old_thickness = slab.thickness_atoms_cm2;
    const double new_thickness = old_thickness + added_atoms_cm2;
    const double column_atoms_cm2 = slab.composition[column] * old_thickness;
    if (column_atoms_cm2 + added_atoms_cm2 > 0.0) {
        slab.close_encounter[column] =
            (line.probability * added_atoms_cm2 + slab.close_encounter[column] * column_atoms_cm2) /
            (column_atoms_cm2 + added_atoms_cm2);
    }
    // A line without atoms joining a slab without atoms changes no fraction.
    if (new_thickness > 0.0) {
        const double added_share = added_atoms_cm2 / new_thickness;
        for (double& fraction : slab.composition) fraction *= 1.0 - added_share;
        slab.composition[column] += added_share;
    }
    slab.thickness_atoms_cm2 = new_thickness;
}

}  // namespace

void build_pcl_target(const std::vector<PclAtomLine>& lines, double min_distance_angstrom,
                      const std::string& file_name, int highest_z,
                      std::array<ElementColumn, kMaxColumns>& columns, SlabTable& table) {
    const double beyond_input_density = clear_target(columns, table);
    // Slabs not written so far are new (cleared) slabs of that density.
    const auto written_before = static_cast<int>(table.slabs.reached());
    double slab_depth_angstrom = 0.0;  // depth of the first line of the current slab
    for (const PclAtomLine& line : lines) {
        check_line(line, file_name, highest_z);
        const int column = column_for(line.z, line, file_name, columns);
        const bool new_slab =
            table.slab_count == 0 ||
            std::fabs(line.depth_angstrom - slab_depth_angstrom) > min_distance_angstrom;
        if (new_slab) {
            if (table.slab_count == kMaxSlabs) {
                throw EngineStop(
                    {message_line("Error! The depths of the close-encounter file make more than",
                                  kMaxSlabs, "slabs", where(file_name, line.line_number))});
            }
            Slab& slab = table.slabs[table.slab_count];
            if (table.slab_count >= written_before) slab.density_g_cm3 = beyond_input_density;
            start_slab(slab, column, line);
            slab_depth_angstrom = line.depth_angstrom;
            ++table.slab_count;
        } else {
            join_slab(table.slabs[table.slab_count - 1], column, line);
        }
    }
}

}  // namespace sintrel
