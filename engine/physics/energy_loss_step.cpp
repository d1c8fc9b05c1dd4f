#include "engine/physics/energy_loss_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sintrel {

namespace {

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

// The stopping of one slab near a step's entrance energy, read from the
// Bragg table without a logarithm per value: an energy E (1 - z) sits at
// grid position u(E) + ln(1 - z) x the grid's intervals per e-fold, and for
// z up to kSeriesLimit (0.1) the series of ln(1 - z) to z^6 is exact to
// 2E-8, a few millionths of a grid interval.
// Energies outside the series' reach, and entrance energies outside the
// table, take the table's own lookup. Start-energy steps without
// propagation never ask it.
class NearbyStopping {
public:
    NearbyStopping(const EnergyLossRun& run, int k, double entrance_eV)
        : run_(run), k_(k), entrance_eV_(entrance_eV) {
        const bool used =
            run.stepping != EnergyLossStepping::entrance || run.straggling_propagation;
        const double entrance_keV = entrance_eV * kKevPerEv;
        in_table_ = used && in_tabulated_range(run.bragg_stopping, run.stopping, entrance_keV);
        if (!in_table_) return;
        const StoppingTable& table = run.stopping.table;
        row_ = &run.bragg_stopping.sums[run.bragg_stopping.composition_of_slab[k - 1]];
        entrance_position_ =
            std::log(entrance_keV * table.inverse_cutoff_per_keV) * table.index_scale;
    }

    // eV per atom/cm2 at the entrance energy.
    double at_entrance() const {
        if (!in_table_) return path_stopping_eV_cm2(run_, k_, entrance_eV_);
        return scaled(interpolate(entrance_position_));
    }

    // eV per atom/cm2 at energy_eV, at or below the entrance energy; not
    // below the bottom of the table.
    double at(double energy_eV) const {
        const double z = 1.0 - energy_eV / entrance_eV_;
        if (!in_table_ || !(z >= 0.0 && z <= kSeriesLimit)) {
            return stage_stopping_eV_cm2(run_, k_, energy_eV);
        }
        const double log_one_minus_z =
            -z * (1.0 + z * (0.5 + z * (1.0 / 3.0 + z * (0.25 + z * (0.2 + z / 6.0)))));
        const double position =
            entrance_position_ + log_one_minus_z * run_.stopping.table.index_scale;
        return scaled(interpolate(std::max(position, 0.0)));
    }

    // The stopping and its derivatives in ln E at the entrance energy (see
    // cubic_stopping_expansion); false for entrance energies outside the
    // table and in its first and last two intervals.
    bool expansion_at_entrance(StoppingExpansion& out) const {
        if (!in_table_) return false;
        return cubic_stopping_expansion(*row_, entrance_position_, run_.stopping.table.index_scale,
                                        run_.stopping_coefficient * kPer1e15AtomsCm2, out);
    }

private:
    static constexpr double kSeriesLimit = 0.1;

    double interpolate(double position) const {
        const int i = static_cast<int>(position);
        if (i >= kStoppingGridIntervals) return (*row_)[kStoppingGridIntervals];
        const double f = position - i;
        return (1.0 - f) * (*row_)[i] + f * (*row_)[i + 1];
    }
    double scaled(double stopping) const {
        return run_.stopping_coefficient * kPer1e15AtomsCm2 * stopping;
    }

    const EnergyLossRun& run_;
    int k_;
    double entrance_eV_;
    bool in_table_ = false;
    const std::array<double, kStoppingGridIntervals + 1>* row_ = nullptr;
    double entrance_position_ = 0.0;
};

double runge_kutta_loss_eV(const NearbyStopping& stopping, double path_atoms_cm2,
                           double energy_eV) {
    const double h = path_atoms_cm2;
    const double s1 = stopping.at_entrance();
    const double s2 = stopping.at(energy_eV - 0.5 * h * s1);
    const double s3 = stopping.at(energy_eV - 0.5 * h * s2);
    const double s4 = stopping.at(energy_eV - h * s3);
    return h / 6.0 * (s1 + 2.0 * s2 + 2.0 * s3 + s4);
}

// Taylor steps over the path: one series from the entrance when the first
// order loses at most kMaxTaylorRelativeLoss of the energy (every step of
// the walks through slabs of ordinary thickness), else substeps of that
// size, each from the stopping at its own entrance, where the series about
// one energy no longer holds; they end where one ends below the cut-off.
// A step the series cannot serve (no four grid values around its entrance)
// is finished by a Runge-Kutta step.
double taylor_loss_eV(const EnergyLossRun& run, int k, const NearbyStopping& entrance,
                      double path_atoms_cm2, double energy_eV) {
    const double floor_eV = run.stopping.table.cutoff_keV * kEvPerKev;
    double energy = energy_eV;
    double remaining = path_atoms_cm2;
    std::optional<NearbyStopping> later;
    const NearbyStopping* stopping = &entrance;
    for (;;) {
        StoppingExpansion d;
        if (!stopping->expansion_at_entrance(d)) {
            return energy_eV - energy + runge_kutta_loss_eV(*stopping, remaining, energy);
        }
        // As taylor_energy_loss_eV decides, so that its steps and these agree.
        const bool last = !(d.stopping * (remaining / energy) > kMaxTaylorRelativeLoss);
        const double path = last ? remaining : kMaxTaylorRelativeLoss * energy / d.stopping;
        energy -= taylor_series_loss_eV(d, path / energy, energy);
        if (last || !(energy > floor_eV)) return energy_eV - energy;
        remaining -= path;
        stopping = &later.emplace(run, k, energy);
    }
}

double step_loss_eV(const EnergyLossRun& run, const NearbyStopping& stopping, int k,
                    double path_atoms_cm2, double energy_eV) {
    switch (run.stepping) {
        case EnergyLossStepping::runge_kutta:
            return runge_kutta_loss_eV(stopping, path_atoms_cm2, energy_eV);
        case EnergyLossStepping::taylor:
            return taylor_loss_eV(run, k, stopping, path_atoms_cm2, energy_eV);
        case EnergyLossStepping::entrance:
            break;
    }
    return start_energy_loss_eV(run, k, path_atoms_cm2, energy_eV);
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

double accurate_step_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
                             double energy_eV) {
    return step_loss_eV(run, NearbyStopping(run, k, energy_eV), k, path_atoms_cm2, energy_eV);
}

void cross_path(const EnergyLossRun& run, int k, double path_atoms_cm2, StepStraggling adds,
                CarriedIon& ion) {
    const auto& fractions = slab_number(run.slabs, k).composition;
    const double entrance_eV = ion.energy_eV;
    const bool adds_any = adds.lindhard_scharff || adds.bohr;
    const StragglingIncrement entrance_straggling =
        adds_any ? straggling_increment(run.straggling, fractions, entrance_eV)
                 : StragglingIncrement{};
    const NearbyStopping stopping(run, k, entrance_eV);
    ion.energy_eV = entrance_eV - step_loss_eV(run, stopping, k, path_atoms_cm2, entrance_eV);
    if (!run.straggling_propagation) {
        if (adds.lindhard_scharff) {
            ion.variance_lindhard_scharff_eV2 +=
                path_atoms_cm2 * entrance_straggling.lindhard_scharff_eV2_cm2;
        }
        if (adds.bohr) ion.variance_bohr_eV2 += path_atoms_cm2 * entrance_straggling.bohr_eV2_cm2;
        return;
    }
    const double scale = squared_stopping_ratio(stopping.at_entrance(), stopping.at(ion.energy_eV));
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
