#pragma once

#include <array>
#include <cmath>

#include "engine/physics/energy_loss.h"
#include "engine/units_and_constants.h"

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
    const double stopping =
        tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                run.stopping_columns, run.slabs, k - 1, energy_eV * kKevPerEv);
    return run.stopping_coefficient * kPer1e15AtomsCm2 * path_atoms_cm2 * stopping;
}

// The stopping of one slab at an entrance energy E and its first three
// derivatives in u = ln E, eV per atom/cm2 each: S, dS/du, d2S/du2, d3S/du3.
struct StoppingExpansion {
    double stopping = 0.0;
    double per_u = 0.0;
    double per_u2 = 0.0;
    double per_u3 = 0.0;
};

// The expansion at `position` (grid intervals above the cut-off,
// u(E) x index_scale) of one Bragg table row: S as the table gives it
// (linear between the grid values, as every stepping reads it) and its
// derivatives from the cubic in u through the row's four values around the
// position (grid nodes i - 1 to i + 2 for a position in interval i; the
// cubic's own value differs from the table's by the table's interpolation
// error, some 1E-5). `factor` turns table values into eV per atom/cm2.
// False where the row has no such four values: in its first and last two
// intervals.
inline bool cubic_stopping_expansion(const std::array<double, kStoppingGridIntervals + 1>& row,
                                     double position, double index_scale, double factor,
                                     StoppingExpansion& out) {
    const int i = static_cast<int>(position);
    if (i < 1 || i > kStoppingGridIntervals - 2) return false;
    const double* y = row.data() + (i - 1);
    // Newton's form from node i - 1, s in grid intervals from it.
    const double f = position - i;
    const double s = f + 1.0;
    const double d1 = y[1] - y[0];
    const double d2 = y[2] - 2.0 * y[1] + y[0];
    const double d3 = y[3] - 3.0 * y[2] + 3.0 * y[1] - y[0];
    const double per_interval = d1 + (s - 0.5) * d2 + (s * (s - 2.0) + 2.0 / 3.0) * 0.5 * d3;
    const double per_interval2 = d2 + f * d3;
    // index_scale grid intervals per unit of u.
    const double per_u = factor * index_scale;
    out.stopping = factor * ((1.0 - f) * y[1] + f * y[2]);
    out.per_u = per_u * per_interval;
    out.per_u2 = per_u * index_scale * per_interval2;
    out.per_u3 = per_u * index_scale * index_scale * d3;
    return true;
}

// Energy (eV) lost from energy_eV over a path h (atoms/cm2, given as
// path_per_eV = h / E) by the fourth-order Taylor series of E(x) about the
// entrance. With dE/dx = -S, E'' = S_E S, and so on:
//   dE = -S h + (1/2) S_E S h^2 - (1/6) (S_EE S^2 + S_E^2 S) h^3
//        + (1/24) (S_EEE S^3 + 4 S_EE S_E S^2 + S_E^3 S) h^4,
// where S_E = S_u / E, S_EE = (S_uu - S_u) / E^2 and
// S_EEE = (S_uuu - 3 S_uu + 2 S_u) / E^3 (d/dE = (1/E) d/du). Written with
// the first-order fraction r = S h / E and b_k = (d^k S / du^k) h / E it is
// the same sum in fewer operations:
//   -dE / E = r - b1 r / 2 + r (b1^2 + (b2 - b1) r) / 6
//             - r (b1^3 + 4 b1 (b2 - b1) r + (b3 - 3 b2 + 2 b1) r^2) / 24.
inline double taylor_series_loss_eV(const StoppingExpansion& d, double path_per_eV,
                                    double energy_eV) {
    const double r = d.stopping * path_per_eV;
    const double b1 = d.per_u * path_per_eV;
    const double b2 = d.per_u2 * path_per_eV;
    const double b3 = d.per_u3 * path_per_eV;
    const double third = b1 * b1 + (b2 - b1) * r;
    const double fourth =
        b1 * b1 * b1 + 4.0 * b1 * (b2 - b1) * r + (b3 - 3.0 * b2 + 2.0 * b1) * r * r;
    return energy_eV * r * (1.0 - 0.5 * b1 + third * (1.0 / 6.0) - fourth * (1.0 / 24.0));
}

// Largest first-order loss S h / E of one Taylor series. The series' error
// grows as (S h / E)^5: for protons in silicon from 1.5 MeV one series
// misses the loss by 1.3E-3 at S h / E = 0.3 and by 7E-5 at 0.15, so at 0.1
// it stays near 1E-5 of the loss. Ordinary slabs lose far less per step.
inline constexpr double kMaxTaylorRelativeLoss = 0.1;

// Energy (eV) lost over path_atoms_cm2 atoms/cm2 of slab k's composition by
// an ion that enters with energy_eV, with the run's stepping in every case
// (start-energy steps too) and the stepping's full treatment: Runge-Kutta
// stages, and for Taylor steps the substeps and fall-backs that
// taylor_energy_loss_eV leaves to it.
double accurate_step_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                             double energy_eV);

// The Taylor step of slab k (from 1): one series from the entrance, with S
// and its derivatives from the cubic in ln E through the four grid values
// of the Bragg table around energy_eV. Inline: the exit walks take such a
// step at every slab or run step. The series reads the table at the
// entrance only, so a step that ends below the cut-off (where the walk
// stops) asks nothing below the table's bottom. Steps the one series does
// not serve go to accurate_step_loss_eV: an entrance outside the table or in
// its first or last two intervals (a Runge-Kutta step) and a path that loses
// more than kMaxTaylorRelativeLoss of the energy at first order (substeps of
// that size, each from the stopping at its own entrance).
inline double taylor_energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                                    double energy_eV) {
    const double energy_keV = energy_eV * kKevPerEv;
    if (in_tabulated_range(run.bragg_stopping, run.stopping, energy_keV)) [[likely]] {
        const StoppingTable& table = run.stopping.table;
        const double position =
            std::log(energy_keV * table.inverse_cutoff_per_keV) * table.index_scale;
        const auto& row = run.bragg_stopping.sums[run.bragg_stopping.composition_of_slab[k - 1]];
        StoppingExpansion d;
        const bool found = cubic_stopping_expansion(row, position, table.index_scale,
                                                    run.stopping_coefficient * kPer1e15AtomsCm2, d);
        const double path_per_eV = path_atoms_cm2 / energy_eV;
        if (found && !(d.stopping * path_per_eV > kMaxTaylorRelativeLoss)) [[likely]] {
            return taylor_series_loss_eV(d, path_per_eV, energy_eV);
        }
    }
    return accurate_step_loss_eV(run, k, path_atoms_cm2, energy_eV);
}

// Energy (eV) lost over path_atoms_cm2 atoms/cm2 of slab k's composition by
// an ion that enters with energy_eV. With start-energy steps this is the
// path x the stopping at energy_eV; with Runge-Kutta steps the classical
// fourth-order integration of dE/dx = -S(E) over the path (its stages never
// look below the bottom of the stopping table, where a step ends at the
// cut-off anyway); with Taylor steps taylor_energy_loss_eV.
inline double step_energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                                  double energy_eV) {
    switch (run.stepping) {
        case EnergyLossStepping::entrance:
            return start_energy_loss_eV(run, k, path_atoms_cm2, energy_eV);
        case EnergyLossStepping::taylor:
            return taylor_energy_loss_eV(run, k, path_atoms_cm2, energy_eV);
        case EnergyLossStepping::runge_kutta:
            break;
    }
    return accurate_step_loss_eV(run, k, path_atoms_cm2, energy_eV);
}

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
