#include "engine/run_physics_setup.h"

#include "engine/physics/stopping_setup.h"
#include "engine/units_and_constants.h"

namespace sintrel {

void prepare_run_physics(EngineState& state, const DataFileLocator& files, std::ostream& log) {
    RunPhysics& physics = state.physics;
    const BeamSetup& beam = state.beam;
    physics.stopping_setup = make_stopping_setup(
        state.options.stopping, state.options.mode, beam.z1, beam.m1_amu,
        state.detector.cutoff_energy_keV, beam.incident_energy_eV * kKevPerEv, files, log);

    physics.straggling.z1 = beam.z1;
    physics.straggling.m1_amu = beam.m1_amu;
    for (int j = 0; j < kMaxColumns; ++j) {
        const ElementColumn& column = state.columns[j];
        physics.stopping_columns.z2[j] = column.z;
        physics.stopping_columns.stopping_coefficient[j] = column.stopping_coefficient;
        physics.straggling.z2[j] = column.z;
        physics.straggling.coefficient[j] = column.straggling_coefficient;
        if (!is_empty_column(column)) {
            physics.stopping_setup.target_elements.push_back(static_cast<int>(column.z));
        }
    }
    for (int k = 0; k < state.slabs.slab_count; ++k) {
        physics.slab_thickness_atoms_cm2[k] = state.slabs.slabs[k].thickness_atoms_cm2;
    }
    group_identical_slabs(state.slabs, physics.slab_runs);
}

EnergyLossRun energy_loss_run(EngineState& state, std::ostream& log) {
    RunPhysics& physics = state.physics;
    return EnergyLossRun{state.beam,
                         state.slabs,
                         physics.straggling,
                         physics.stopping_columns,
                         physics.stopping_setup,
                         physics.stopping,
                         physics.bragg_stopping,
                         state.detector.target_stopping_coefficient,
                         state.detector.cutoff_energy_keV,
                         state.options.mode,
                         state.options.stepping,
                         state.options.straggling_propagation,
                         log};
}

}  // namespace sintrel
