#include "engine/physics/energy_loss_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sintrel {

namespace {

constexpr double kPer1e15AtomsCm2 = 1e-15;  // atoms/cm2 -> 1E15 atoms/cm2
constexpr double kEvPerKev = 1000.0;
constexpr double kKevPerEv = 0.001;
// Largest first-order loss S h / E of one Taylor series. The series' error
// grows as (S h / E)^5: for protons in silicon from 1.5 MeV one series
// misses the loss by 1.3E-3 at S h / E = 0.3 and by 7E-5 at 0.15, so at 0.1
// it stays near 1E-5 of the loss. Ordinary slabs lose far less per step.
constexpr double kMaxTaylorRelativeLoss = 0.1;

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

// The stopping of one slab and its first three derivatives in energy at a
// step's entrance: S in eV per atom/cm2, S_E, S_EE, S_EEE per eV, eV^2, eV^3.
struct StoppingDerivatives {
    double stopping = 0.0;
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
};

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

    // The stopping and its derivatives at the entrance energy from the cubic
    // in u = ln E through the four grid values around the entrance position
    // (grid nodes i - 1 to i + 2 for a position in interval i). False where
    // the table has no such four values: entrance energies outside it and
    // in its first and last two intervals.
    bool derivatives_at_entrance(StoppingDerivatives& out) const {
        if (!in_table_) return false;
        const int i = static_cast<int>(entrance_position_);
        if (i < 1 || i > kStoppingGridIntervals - 2) return false;
        const double* y = row_->data() + (i - 1);
        // Newton's form from node i - 1, s in grid intervals from it.
        const double s = entrance_position_ - (i - 1);
        const double d1 = y[1] - y[0];
        const double d2 = y[2] - 2.0 * y[1] + y[0];
        const double d3 = y[3] - 3.0 * y[2] + 3.0 * y[1] - y[0];
        const double value = y[0] + s * (d1 + 0.5 * (s - 1.0) * (d2 + (s - 2.0) / 3.0 * d3));
        const double per_interval = d1 + (s - 0.5) * d2 + (s * (s - 2.0) + 2.0 / 3.0) * 0.5 * d3;
        const double per_interval2 = d2 + (s - 1.0) * d3;
        // Grid intervals per unit of u, and the derivatives in u.
        const double g = run_.stopping.table.index_scale;
        const double s_u = scaled(per_interval) * g;
        const double s_uu = scaled(per_interval2) * g * g;
        const double s_uuu = scaled(d3) * g * g * g;
        // d/dE = (1/E) d/du.
        const double inverse_eV = 1.0 / entrance_eV_;
        out.stopping = scaled(value);
        out.first = s_u * inverse_eV;
        out.second = (s_uu - s_u) * inverse_eV * inverse_eV;
        out.third = (s_uuu - 3.0 * s_uu + 2.0 * s_u) * inverse_eV * inverse_eV * inverse_eV;
        return true;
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

// Energy (eV) lost over h atoms/cm2 by the fourth-order Taylor series of
// E(x) about the entrance (dE/dx = -S, so E'' = S_E S, and so on):
// dE = -S h + (1/2) S_E S h^2 - (1/6) (S_EE S^2 + S_E^2 S) h^3
//      + (1/24) (S_EEE S^3 + 4 S_EE S_E S^2 + S_E^3 S) h^4.
double taylor_series_loss_eV(const StoppingDerivatives& d, double h) {
    const double s = d.stopping;
    const double s_e = d.first;
    const double s_ee = d.second;
    const double s_eee = d.third;
    const double c2 = 0.5 * s_e * s;
    const double c3 = -(s_ee * s + s_e * s_e) * s / 6.0;
    const double c4 = (s_eee * s * s + 4.0 * s_ee * s_e * s + s_e * s_e * s_e) * s / 24.0;
    return h * (s - h * (c2 + h * (c3 + h * c4)));
}

// Taylor steps over the path: one series from the entrance when the first
// order loses at most kMaxTaylorRelativeLoss of the energy (every step of
// the walks through slabs of ordinary thickness), else substeps of that
// size, each from the stopping at its own entrance, where the series about
// one energy no longer holds. A step the series cannot serve (no four grid
// values around its entrance, or an end through the bottom of the table)
// is finished by a Runge-Kutta step.
double taylor_loss_eV(const EnergyLossRun& run, int k, const NearbyStopping& entrance,
                      double path_atoms_cm2, double energy_eV) {
    const double floor_eV = run.stopping.table.cutoff_keV * kEvPerKev;
    double energy = energy_eV;
    double remaining = path_atoms_cm2;
    std::optional<NearbyStopping> later;
    const NearbyStopping* stopping = &entrance;
    for (;;) {
        StoppingDerivatives d;
        if (!stopping->derivatives_at_entrance(d)) {
            return energy_eV - energy + runge_kutta_loss_eV(*stopping, remaining, energy);
        }
        const double largest_path = kMaxTaylorRelativeLoss * energy / d.stopping;
        const bool last = !(d.stopping > 0.0) || !(remaining > largest_path);
        const double path = last ? remaining : largest_path;
        const double after = energy - taylor_series_loss_eV(d, path);
        if (!(after > floor_eV)) {
            return energy_eV - energy + runge_kutta_loss_eV(*stopping, remaining, energy);
        }
        energy = after;
        if (last) return energy_eV - energy;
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

double step_energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2,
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
