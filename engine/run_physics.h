#pragma once

#include <array>
#include <optional>

#include "engine/engine_limits.h"
#include "engine/lazy_array.h"
#include "engine/physics/bragg_stopping.h"
#include "engine/physics/energy_loss_paths.h"
#include "engine/physics/sigma0.h"
#include "engine/physics/stopping_table.h"
#include "engine/physics/straggling.h"
#include "engine/physics/table_spline.h"

namespace sintrel {

// The physics stores of one run: stopping tables and model coefficients, the
// named data tables, the sigma0 coefficients, and the arrays of the energy
// loss passes. Part of the run state; set up once per run before the
// incident pass (prepare_run_physics) and then only filled in place.
struct RunPhysics {
    StoppingSetup stopping_setup;
    StoppingState stopping;
    BraggStoppingTable bragg_stopping;  // per slab composition, filled with the stopping table
    StoppingColumns stopping_columns;
    StragglingTarget straggling;
    SplineTableStore tables;            // he1.dat, the 28Si(p,p) ratio, read on first use
    std::optional<Sigma0Table> sigma0;  // read at the first slab that gives counts

    IncidentPath incident;
    SlabRuns slab_runs;
    EmergentSets emergent;  // of the isotope and sub-angle being calculated
    SlabExitValues exit;    // the set the spectrum synthesis reads

    // Slab thicknesses in atoms/cm2 and the exit path lengths (1E15
    // atoms/cm2) of the charge-exchange model for the sub-angle in hand.
    LazyArray<double, kMaxSlabs> slab_thickness_atoms_cm2;
    LazyArray<double, kMaxSlabs> exit_path_length_1e15_atoms_cm2;
};

}  // namespace sintrel
