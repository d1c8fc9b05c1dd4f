#include "engine/physics/energy_loss_step.h"

#include <algorithm>

namespace sintrel {

namespace {

constexpr double kPer1e15AtomsCm2 = 1e-15;  // atoms/cm2 -> 1E15 atoms/cm2
constexpr double kEvPerKev = 1000.0;
constexpr double kKevPerEv = 0.001;

const Slab& slab_number(const SlabTable& slabs, int k) {
    return slabs.slabs[k - 1];
}

// The stopping at an energy inside a step, not below the bottom of the
// table: a stage or step end that falls below it belongs to a step that
// ends at the cut-off, and the model's range warnings are for energies the
// ion actually has.
double stage_stopping_eV_cm2(const EnergyLossRun& run, int k, double energy_eV) {
    const double floor_eV = run.stopping.table.cutoff_keV * kEvPerKev;
    return path_stopping_eV_cm2(run, k, std::max(energy_eV, floor_eV));
}

double runge_kutta_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                           double energy_eV) {
    const double h = path_atoms_cm2;
    const double s1 = path_stopping_eV_cm2(run, k, energy_eV);
    const double s2 = stage_stopping_eV_cm2(run, k, energy_eV - 0.5 * h * s1);
    const double s3 = stage_stopping_eV_cm2(run, k, energy_eV - 0.5 * h * s2);
    const double s4 = stage_stopping_eV_cm2(run, k, energy_eV - h * s3);
    return h / 6.0 * (s1 + 2.0 * s2 + 2.0 * s3 + s4);
}

// (S(E_out) / S(E_in))^2, the factor on a variance carried across the
// step; 1 where either stopping is 0 (outside the stopping data).
double squared_stopping_ratio(double entrance_stopping, double exit_stopping) {
    if (!(entrance_stopping > 0.0) || !(exit_stopping > 0.0)) return 1.0;
    const double ratio = exit_stopping / entrance_stopping;
    return ratio * ratio;
}

}  // namespace

double path_stopping_eV_cm2(const EnergyLossRun& run, int k, double energy_eV) {
    return run.stopping_coefficient * kPer1e15AtomsCm2 *
           tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                   run.stopping_columns, run.slabs, k - 1, energy_eV * kKevPerEv);
}

double step_energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                           double energy_eV) {
    if (run.stepping == EnergyLossStepping::runge_kutta) {
        return runge_kutta_loss_eV(run, k, path_atoms_cm2, energy_eV);
    }
    const double stopping =
        tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                run.stopping_columns, run.slabs, k - 1, energy_eV * kKevPerEv);
    return run.stopping_coefficient * kPer1e15AtomsCm2 * path_atoms_cm2 * stopping;
}

void cross_path(const EnergyLossRun& run, int k, double path_atoms_cm2, StepStraggling adds,
                CarriedIon& ion) {
    const auto& fractions = slab_number(run.slabs, k).composition;
    const double entrance_eV = ion.energy_eV;
    const bool adds_any = adds.lindhard_scharff || adds.bohr;
    const StragglingIncrement entrance_straggling =
        adds_any ? straggling_increment(run.straggling, fractions, entrance_eV)
                 : StragglingIncrement{};
    ion.energy_eV = entrance_eV - step_energy_loss_eV(run, k, path_atoms_cm2, entrance_eV);
    if (!run.straggling_propagation) {
        if (adds.lindhard_scharff) {
            ion.variance_lindhard_scharff_eV2 +=
                path_atoms_cm2 * entrance_straggling.lindhard_scharff_eV2_cm2;
        }
        if (adds.bohr) ion.variance_bohr_eV2 += path_atoms_cm2 * entrance_straggling.bohr_eV2_cm2;
        return;
    }
    const double scale = squared_stopping_ratio(path_stopping_eV_cm2(run, k, entrance_eV),
                                                stage_stopping_eV_cm2(run, k, ion.energy_eV));
    ion.variance_lindhard_scharff_eV2 *= scale;
    ion.variance_bohr_eV2 *= scale;
    if (!adds_any) return;
    const StragglingIncrement exit_straggling =
        straggling_increment(run.straggling, fractions, ion.energy_eV);
    const double half_path = 0.5 * path_atoms_cm2;
    if (adds.lindhard_scharff) {
        ion.variance_lindhard_scharff_eV2 +=
            half_path * (scale * entrance_straggling.lindhard_scharff_eV2_cm2 +
                         exit_straggling.lindhard_scharff_eV2_cm2);
    }
    if (adds.bohr) {
        ion.variance_bohr_eV2 +=
            half_path * (scale * entrance_straggling.bohr_eV2_cm2 + exit_straggling.bohr_eV2_cm2);
    }
}

}  // namespace sintrel
