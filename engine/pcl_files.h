#pragma once

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Most data lines a close-encounter file may hold.
inline constexpr int kMaxPclDataLines = 3999;

// Replaces the target of the input file by the atoms of the close-encounter
// probability files named in state.files (the input file "-in"; the output
// file "-out" unless it is "NULL"). Runs after the input file is read, with
// the angles in radians and the energy in eV.
//
// Each file: lines 1 to 3 a header, then data lines of six numbers (Z, depth
// in angstrom, close-encounter probability, a fourth value, a fifth value,
// areal density in 1E15 atoms/cm2). When line 2 of the input file is a
// direction header ("#", energy in keV, polar angle, azimuth in degrees), the
// energy and the beam geometry come from the headers (pcl_geometry) and are
// logged; otherwise the input file's stand. The output file must list the
// same atoms (Z, depth, fourth value and areal density) in the same order;
// the probability of an atom is the product of the two files' values.
// The target is rebuilt by build_pcl_target; the input file's diffusion
// lengths are not applied to it (the log says so when there were any).
//
// Sets the incident energy, the incident and emergent angles, the Z and mass
// rows of the columns and the slab table. Throws EngineStop for a file that
// cannot be opened (after which the run waits for a key), files that
// disagree, a value that is not a number, and files beyond the engine's
// limits (kMaxPclDataLines data lines, 10 elements, 2500 slabs).
void read_pcl_files(const RunContext& context, EngineState& state);

}  // namespace sintrel
