#pragma once

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// The simulation proper, once the input, the isotopes and the check and
// depth files are done: the energy scale of the mode, the raw data (when
// the input names a file), the incident pass, the element columns with their
// sub-angles, isotopes and slabs (each column's six spectrum files written
// in "spc"), and the total spectrum with its pile-up.
void run_simulation(const RunContext& context, EngineState& state);

// The detector's channel scale for the run's mode (may set the MEIS offset
// channel, and prints what its mode prints).
void build_run_energy_scale(EngineState& state, std::ostream& log);

}  // namespace sintrel
