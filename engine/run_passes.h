#pragma once

#include <ostream>

#include "engine/engine_state.h"

namespace sintrel {

// The detector's channel scale for the run's mode (may set the MEIS offset
// channel, and prints what its mode prints).
void build_run_energy_scale(EngineState& state, std::ostream& log);

}  // namespace sintrel
