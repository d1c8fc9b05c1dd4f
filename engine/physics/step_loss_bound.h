#pragma once

#include <array>

#include "engine/physics/stopping_table.h"
#include "engine/run_options.h"

namespace sintrel {

// An upper bound on the energy any one step of the passes can lose per unit
// path through matter of one Bragg table row's composition, in the row's
// units (eV per 1E15 atoms/cm2, before the run's global coefficient), for a
// step whose entrance energy lies inside the table:
// - start-energy and Runge-Kutta steps read the row at energies inside the
//   table only (stages are held at its bottom), so they lose at most the
//   row's largest value and never less than 0;
// - a Taylor series from an entrance in interval i (1 <= i <= N - 2) loses
//   S P per unit path, with S the row between its nodes i and i + 1 and
//   P = 1 - b1 / 2 + ... the series' factor; the series is only taken where
//   the first-order loss r = S h / E is at most kMaxTaylorRelativeLoss, which
//   bounds every b_k = (d^k S / du^k) h / E by kMaxTaylorRelativeLoss times
//   the interval's largest |d^k S / du^k| over its smallest S, and so |P - 1|
//   by a T of the interval; steps the series does not serve are Runge-Kutta
//   steps or substeps of the same series.
// Where no such bound holds the answer is +infinity: a row with a negative
// value, and for Taylor steps an interval whose stopping reaches 0 with
// non-zero neighbours or whose T is 1 or more (the loss could then be
// negative and the energy rise).
// Used to show, before walking it, that a walk out of the target cannot end
// at the cut-off or leave the table.
struct StepLossRateBound {
    double start_or_runge_kutta = 0.0;
    double taylor = 0.0;

    double for_stepping(EnergyLossStepping stepping) const {
        return stepping == EnergyLossStepping::taylor ? taylor : start_or_runge_kutta;
    }
};

// The Taylor bound is worked out only for a run that takes Taylor steps
// (`stepping`); for any other it is left at +infinity.
StepLossRateBound step_loss_rate_bound(const std::array<double, kStoppingGridIntervals + 1>& row,
                                       double index_scale, EnergyLossStepping stepping);

}  // namespace sintrel
