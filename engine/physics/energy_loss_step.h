#pragma once

#include "engine/physics/energy_loss.h"

namespace sintrel {

// One step of the energy-loss passes: a path through matter of one slab's
// composition, with the ion's mean energy and the two variances of its
// energy distribution carried across it.

// The ion as a step finds and leaves it. Energies in eV, variances in eV^2.
struct CarriedIon {
    double energy_eV = 0.0;
    double variance_lindhard_scharff_eV2 = 0.0;
    double variance_bohr_eV2 = 0.0;
};

// Which variances gain new straggling over the step (the other is only
// carried along).
struct StepStraggling {
    bool lindhard_scharff = false;
    bool bohr = false;
};

// Stopping of slab k (from 1) at energy_eV as the passes use it, eV per
// atom/cm2: the global coefficient x the tabulated Bragg sum.
double path_stopping_eV_cm2(const EnergyLossRun& run, int k, double energy_eV);

// Energy (eV) lost over path_atoms_cm2 atoms/cm2 of slab k's composition
// with the stopping at the entrance energy_eV. Inline: the exit walks take
// such a step at every slab or run step.
inline double start_energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                                   double energy_eV) {
    constexpr double kPer1e15AtomsCm2 = 1e-15;  // atoms/cm2 -> 1E15 atoms/cm2
    constexpr double kKevPerEv = 0.001;
    const double stopping =
        tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                run.stopping_columns, run.slabs, k - 1, energy_eV * kKevPerEv);
    return run.stopping_coefficient * kPer1e15AtomsCm2 * path_atoms_cm2 * stopping;
}

// Energy (eV) lost over path_atoms_cm2 atoms/cm2 of slab k's composition by
// an ion that enters with energy_eV. With start-energy steps this is the
// path x the stopping at energy_eV; with Runge-Kutta steps the classical
// fourth-order integration of dE/dx = -S(E) over the path (its stages never
// look below the bottom of the stopping table, where a step ends at the
// cut-off anyway); with Taylor steps the fourth-order series of E(x) about
// the entrance, with S and its first three derivatives from the cubic in
// ln E through the four grid values of the stopping table around
// energy_eV (a Runge-Kutta step where the table has no such four values or
// the step ends at the cut-off; substeps where the path loses more than a
// tenth of the energy at first order).
double step_energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                           double energy_eV);

// Crosses the path: the energy falls by step_energy_loss_eV. Without
// straggling propagation each variance named in `adds` gains path x its
// straggling per atom/cm2 at the entrance energy. With it, a spread carried
// in scales as the stopping, Omega_out = Omega_in S(E_out) / S(E_in) (the
// solution of d Omega^2 / dx = -2 (dS/dE) Omega^2), and the new straggling
// omega^2(E) dx gathered along the path is carried to its end the same way,
// by the trapezoidal rule over the path's two ends.
void cross_path(const EnergyLossRun& run, int k, double path_atoms_cm2, StepStraggling adds,
                CarriedIon& ion);

}  // namespace sintrel
