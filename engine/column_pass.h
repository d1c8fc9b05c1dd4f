#pragma once

#include "engine/engine_state.h"
#include "engine/physics/energy_loss.h"
#include "engine/run_result.h"
#include "engine/slab_pass.h"

namespace sintrel {

// The passes of one element column: for every detector sub-angle and every
// isotope of the column, the emergent pass (EXACT or MEAN), the choice of
// the SURFACE or HALF set and the slab pass, each announced on the run log.
// All sub-angles add into the column's element spectrum; the isotope-layer
// blocks go into `column`.
void calculate_column(EngineState& state, int column_index, const EnergyLossRun& energy_loss,
                      const SlabPassRun& slab_pass, ColumnSpectra& column);

// The scattering angle of a sub-angle: 3.141592653589 - incident - emergent.
double sub_angle_scattering_angle(double incident_angle_rad, double emergent_angle_rad);

}  // namespace sintrel
