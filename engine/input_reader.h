#pragma once

#include <filesystem>

#include "engine/check_file.h"
#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Reads the engine input file (state.files.input, relative to the working
// folder) from top to bottom once and fills the input part of the run state:
// options with their mode defaults, beam, element columns, slab table and
// detector setup, in the engine's units; the close-encounter files named in
// state.files replace the target. Every failure is an EngineStop carrying
// the message the user sees.
void read_input(const RunContext& context, EngineState& state);

// The run description held in the input part of a run state.
RunInput run_input_of(const EngineState& state);

// Reads the input file and close-encounter files named in `files`. Given
// `file_mass_fields`, also the file's mass row as it stands (amu, 0 for
// "*"), empty columns included, for the check file to echo.
RunInput read_run_input(const RunContext& context, const RunFiles& files,
                        MassFields* file_mass_fields = nullptr);

// The evaluated cross sections of the assignment file "crosssec.dat" beside
// the input file, with a run-log line naming it; none when there is no such
// file. A damaged assignment or R33 file, or a missing R33 file, stops the
// run as an input error naming the file and line.
std::vector<IsotopeCrossSections> read_evaluated_cross_sections(
    const RunContext& context, const std::filesystem::path& input_file);

// The highest atomic number the engine can calculate (the isotope table ends
// there). Columns outside 1 .. this (and not 0) are refused.
inline constexpr int kHighestCalculableZ = kIsotopeTableTopZ;

}  // namespace sintrel
