#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/engine_state.h"

namespace sintrel {

// One data line of a close-encounter file: one atom species at one depth.
struct PclAtomLine {
    double z = 0.0;
    double depth_angstrom = 0.0;
    double probability = 0.0;  // close-encounter probability (in times out)
    double areal_density_1e15_atoms_cm2 = 0.0;
    int line_number = 0;  // in the input file, for messages
};

// Rebuilds the target from the atom lines, in order. The element columns are
// emptied (Z 0, natural isotopes) and take the Z values as they come; the
// slab table is cleared (compositions, probabilities, thicknesses and
// diffusion lengths 0, asymmetry factors 1) and refilled:
// - a line whose depth lies more than min_distance_angstrom from the depth of
//   the first line of the current slab (and the very first line) starts a
//   new slab made of that atom alone;
// - any other line joins the current slab: the thickness grows by its areal
//   density, the fractions follow the atom counts, and the column's
//   probability becomes the atom-weighted mean of its lines.
// The densities of the input file's slabs stay with their slab numbers; the
// slabs beyond the input file's last slab take its density. The layer list
// stays as the input file gave it.
//
// Throws EngineStop (naming file_name and the line) for a Z that is not a
// whole number from 1 to highest_z, a negative areal density, more than 10
// different Z or more than 2500 slabs.
void build_pcl_target(const std::vector<PclAtomLine>& lines, double min_distance_angstrom,
                      const std::string& file_name, int highest_z,
                      std::array<ElementColumn, kMaxColumns>& columns, SlabTable& table);

}  // namespace sintrel
