#pragma once

#include "engine/engine_state.h"
#include "engine/physics/energy_loss.h"
#include "engine/result_files.h"
#include "engine/slab_pass.h"

namespace sintrel {

// The passes of one element column: for every detector sub-angle and every
// isotope of the column, the emergent pass (EXACT or MEAN), the choice of
// the SURFACE or HALF set and the slab pass, each announced on the run log.
// All sub-angles add into the column's element spectrum; the isotope-layer
// blocks go into `files`. The element and layer files are not written here.
void calculate_column(EngineState& state, int column_index, const EnergyLossRun& energy_loss,
                      const SlabPassRun& slab_pass, ColumnResultFiles& files);

// The scattering angle of a sub-angle: 3.141592653589 - incident - emergent.
double sub_angle_scattering_angle(double incident_angle_rad, double emergent_angle_rad);

}  // namespace sintrel
