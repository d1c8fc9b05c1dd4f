#pragma once

#include <filesystem>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Reads the engine input file (state.files.input, relative to the working
// folder) from top to bottom once and fills the run state: options with
// their mode defaults, beam, element columns, slab table, detector setup and
// the sub-angle list; converts units and normalises the slab compositions.
// Every failure is an EngineStop carrying the message the user sees.
void read_input(const RunContext& context, EngineState& state);

// The highest atomic number the engine can calculate (the isotope table ends
// there). Columns outside 1 .. this (and not 0) are refused.
inline constexpr int kHighestCalculableZ = kIsotopeTableTopZ;

}  // namespace sintrel
