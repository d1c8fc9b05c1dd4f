#pragma once

#include <optional>
#include <ostream>

#include "engine/energy_scale.h"
#include "engine/engine_state.h"
#include "engine/physics/bragg_stopping.h"
#include "engine/physics/energy_loss_paths.h"
#include "engine/physics/stopping_table.h"
#include "engine/physics/straggling.h"
#include "engine/run_options.h"

namespace sintrel {

// The ion's mean energy and energy variance slab by slab: once on the way
// in, and on the way out for every isotope and detector sub-angle. All
// stopping values come from the run's stopping table, which must already
// hold every element of the target (tabulate_target_stopping); the passes
// open no file, and the arrays they fill take their memory at their first
// write, once per run.

// Most steps the MEAN walk takes through one run of identical slabs.
inline constexpr int kMaxStepsPerRun = 20;

// What the passes read, fixed for a run.
struct EnergyLossRun {
    const BeamSetup& beam;
    const SlabTable& slabs;
    const StragglingTarget& straggling;
    const StoppingColumns& stopping_columns;
    const StoppingSetup& stopping_setup;
    StoppingState& stopping;
    BraggStoppingTable& bragg_stopping;
    double stopping_coefficient = 1.0;  // global factor C on every stopping value
    double cutoff_keV = 0.0;
    SpectrometerMode mode = SpectrometerMode::Meis;
    EnergyLossStepping stepping = EnergyLossStepping::entrance;
    bool straggling_propagation = false;  // spreads carried along scale with the stopping
    std::ostream& log;
};

// The exit of one isotope towards one detector sub-angle.
struct ExitGeometry {
    double isotope_mass_amu = 0.0;
    double emergent_angle_rad = 0.0;    // from the surface normal
    double scattering_angle_rad = 0.0;  // laboratory
};

// Tabulates the stopping of every element column that some slab holds with
// a fraction above 1E-5 (model files are read here, never in the passes),
// then Bragg's rule for every distinct slab composition.
void tabulate_target_stopping(const EnergyLossRun& run);

// Fills the incident path: for every slab in depth order, one step (with the
// stopping at the slab's entrance energy, or a Runge-Kutta or Taylor step
// when the run asks for it), and the Lindhard-Scharff and Bohr variances (carried with the
// stopping when the run propagates the spreads). The pass ends, with "Warning ECUT !!  Layer=" and
// the slab's upper boundary and its energy, when the energy falls to the cut-off; deeper boundaries
// keep 0. A slab without atoms (all fractions 0) is crossed without loss. Stops the run for an
// incident angle at or beyond 90 degrees and for a slab count beyond the arrays ("Layer Over").
void incident_pass(const EnergyLossRun& run, IncidentPath& path);

// Groups neighbouring slabs of exactly equal thickness and fractions into runs.
void group_identical_slabs(const SlabTable& slabs, SlabRuns& runs);

// The emergent pass slab by slab: for every scattering boundary m the ion
// (K x Ein(m)) crosses slabs m, m - 1, ..., 1 one step each (the steps as in
// the incident pass). When the run propagates the spreads, the walk carries
// the Bohr variance too (gaining straggling in every mode) and the HALF
// variances lie midway between those of the slab's two boundaries. Fills the
// SURFACE and HALF sets (cleared first). Outgoing Lindhard-Scharff
// straggling is added in MEIS and SORIS mode. When the energy falls to the
// cut-off before the surface, the pass ends silently: that boundary and the
// deeper ones keep 0. An exit angle at or beyond 90 degrees lets no ion out:
// every entry stays 0.
// Given the element column whose spectrum the pass serves, the pass may
// leave out the walks whose values that spectrum does not read (the slabs
// without the element, away from those with it) where it can show that the
// walk would end above the cut-off without printing anything; their entries
// keep 0, and every other entry and log line is as without the column.
// Returns the number of walks taken.
int emergent_exact(const EnergyLossRun& run, const IncidentPath& incident, const ExitGeometry& exit,
                   EmergentSets& sets, std::optional<int> spectrum_column = std::nullopt);

// The same with runs of identical slabs crossed in at most 20 steps each;
// outgoing Lindhard-Scharff straggling is added in every mode but RBS. When
// the energy falls to the cut-off the pass prints "Warning ECUT !!  Layer="
// with the scattering slab and ends.
int emergent_mean(const EnergyLossRun& run, const IncidentPath& incident, const SlabRuns& runs,
                  const ExitGeometry& exit, EmergentSets& sets,
                  std::optional<int> spectrum_column = std::nullopt);

// The set the spectrum synthesis reads: slab k takes the SURFACE values of
// boundary k - 1 (scattering at its upper boundary) or the HALF values of
// slab k (scattering in its middle). Copies the entries of the target's
// slab_count slabs.
void choose_exit_set(const EmergentSets& sets, EmergentEnergy choice, int slab_count,
                     SlabExitValues& exit);

}  // namespace sintrel
