#pragma once

#include <ostream>

#include "engine/data_files.h"
#include "engine/engine_state.h"
#include "engine/physics/energy_loss.h"

namespace sintrel {

// Sets up the physics of a run once the input and isotopes are read: the
// stopping setup of the run's model and mode, the element columns as the
// stopping and straggling see them, the slab thicknesses and the runs of
// identical slabs. Stopping warnings go to `log`, data files are found
// through `files`.
void prepare_run_physics(EngineState& state, const DataFileLocator& files, std::ostream& log);

// The energy-loss passes' view of a prepared run state.
EnergyLossRun energy_loss_run(EngineState& state, std::ostream& log);

}  // namespace sintrel
