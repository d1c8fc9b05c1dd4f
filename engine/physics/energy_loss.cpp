#include "engine/physics/energy_loss.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/engine_stop.h"
#include "engine/physics/kinematics.h"

namespace sintrel {

namespace {

constexpr double kPer1e15AtomsCm2 = 1e-15;  // atoms/cm2 -> 1E15 atoms/cm2
constexpr double kEvPerKev = 1000.0;
constexpr double kKevPerEv = 0.001;
constexpr char kCutoffWarning[] = " Warning ECUT !!  Layer=";

const Slab& slab_number(const SlabTable& slabs, int k) {
    return slabs.slabs[k - 1];
}

// Energy (eV) lost over a path of path_atoms_cm2 atoms/cm2 through matter of
// slab k's composition, with the stopping at energy_eV.
double energy_loss_eV(const EnergyLossRun& run, int k, double path_atoms_cm2, double energy_eV) {
    const double stopping =
        tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                run.stopping_columns, run.slabs, k - 1, energy_eV * kKevPerEv);
    return run.stopping_coefficient * kPer1e15AtomsCm2 * path_atoms_cm2 * stopping;
}

bool at_or_below_cutoff(const EnergyLossRun& run, double energy_eV) {
    return energy_eV <= run.cutoff_keV * kEvPerKev;
}

bool adds_outgoing_straggling_exact(SpectrometerMode mode) {
    return mode == SpectrometerMode::Meis || mode == SpectrometerMode::Soris;
}

bool adds_outgoing_straggling_mean(SpectrometerMode mode) {
    return mode != SpectrometerMode::Rbs;
}

// Clears the first `count` entries; the passes write no others, so the rest
// of each array is still 0.
template <std::size_t N>
void clear_first(LazyArray<double, N>& values, int count) {
    std::ranges::fill(values.first(static_cast<std::size_t>(count)), 0.0);
}

// The first `count` values of `from` into `to`.
template <std::size_t N>
void copy_first(const LazyArray<double, N>& from, int count, LazyArray<double, kMaxSlabs>& to) {
    const auto values = to.first(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = from[k];
}

void clear_emergent_sets(EmergentSets& sets, int slab_count) {
    clear_first(sets.surface_energy_eV, slab_count + 1);
    clear_first(sets.surface_variance_lindhard_scharff_eV2, slab_count + 1);
    clear_first(sets.surface_variance_bohr_eV2, slab_count + 1);
    clear_first(sets.half_energy_eV, slab_count);
    clear_first(sets.half_variance_lindhard_scharff_eV2, slab_count);
    clear_first(sets.half_variance_bohr_eV2, slab_count);
}

// What both emergent methods share for one isotope and sub-angle.
struct EmergentStart {
    double kinematic_factor = 0.0;
    double cos_incident = 0.0;
    double cos_emergent = 0.0;
};

// Clears the sets and gives the surface its scattered energy. False when no
// ion can leave towards the detector (exit angle at or beyond 90 degrees).
bool start_emergent_pass(const EnergyLossRun& run, const ExitGeometry& exit, EmergentSets& sets,
                         EmergentStart& start) {
    clear_emergent_sets(sets, run.slabs.slab_count);
    start.cos_incident = std::cos(run.beam.incident_angle_rad);
    start.cos_emergent = std::cos(exit.emergent_angle_rad);
    if (!(start.cos_emergent > 0.0)) return false;
    start.kinematic_factor =
        kinematic_factor(run.beam.m1_amu, exit.isotope_mass_amu, exit.scattering_angle_rad);
    sets.surface_energy_eV[0] = start.kinematic_factor * run.beam.incident_energy_eV;
    return true;
}

// After the walk out of boundary m ended at the surface with energy_eV: the
// SURFACE entry of boundary m and the HALF entry of slab m.
void finish_emergent_slab(const EnergyLossRun& run, const IncidentPath& in,
                          const EmergentStart& start, int m, double energy_eV, EmergentSets& sets) {
    const double k = start.kinematic_factor;
    const double path_ratio = start.cos_incident / start.cos_emergent;
    sets.surface_energy_eV[m] = energy_eV;
    sets.surface_variance_bohr_eV2[m] =
        k * k * in.variance_bohr_eV2[m] + in.variance_bohr_eV2[m] * path_ratio;

    // Scattering in the middle of slab m: half the slab's incident loss and
    // variance on the way in, half a slab of exit path on the way out, added
    // to what the ion scattered at the slab's upper boundary brings along.
    const Slab& slab = slab_number(run.slabs, m);
    const double scattered_eV = k * in.energy_eV[m];
    const double exit_path = slab.thickness_atoms_cm2 / start.cos_emergent;
    const double exit_loss_eV = energy_loss_eV(run, m, exit_path, scattered_eV);
    const double exit_straggling =
        straggling_increment(run.straggling, slab.composition, scattered_eV)
            .lindhard_scharff_eV2_cm2;
    const double incident_ls =
        in.variance_lindhard_scharff_eV2[m] - in.variance_lindhard_scharff_eV2[m - 1];
    const double incident_bohr = in.variance_bohr_eV2[m] - in.variance_bohr_eV2[m - 1];
    sets.half_energy_eV[m - 1] = sets.surface_energy_eV[m - 1] +
                                 0.5 * (k * (in.energy_eV[m] - in.energy_eV[m - 1]) - exit_loss_eV);
    sets.half_variance_lindhard_scharff_eV2[m - 1] =
        0.5 * k * k * incident_ls + sets.surface_variance_lindhard_scharff_eV2[m - 1] +
        0.5 * exit_path * exit_straggling;
    sets.half_variance_bohr_eV2[m - 1] = 0.5 * k * k * incident_bohr +
                                         sets.surface_variance_bohr_eV2[m - 1] +
                                         0.5 * incident_bohr * path_ratio;
}

// The cut-off warning as one free-format line: " Warning ECUT !!  Layer=",
// the slab and, when given, the energy. Built in a fixed buffer (the
// passes allocate nothing).
void print_cutoff_warning(std::ostream& log, int slab, const double* energy_eV = nullptr) {
    std::array<char, 96> line{};
    char* end = line.data() + line.size();
    char* out = std::copy_n(kCutoffWarning, sizeof kCutoffWarning - 1, line.data());
    *out++ = ' ';
    out = std::to_chars(out, end, slab).ptr;
    if (energy_eV != nullptr) {
        *out++ = ' ';
        out = std::to_chars(out, end, *energy_eV).ptr;
    }
    *out++ = '\n';
    log.write(line.data(), out - line.data());
}

}  // namespace

void tabulate_target_stopping(const EnergyLossRun& run) {
    std::array<bool, kMaxColumns> present{};
    for (int k = 1; k <= run.slabs.slab_count; ++k) {
        const Slab& slab = slab_number(run.slabs, k);
        for (int j = 0; j < kMaxColumns; ++j) {
            if (slab.composition[j] > kMinStoppingFraction) present[j] = true;
        }
    }
    for (int j = 0; j < kMaxColumns; ++j) {
        if (!present[j]) continue;
        // Any energy on the grid makes the table hold the element.
        stopping_cross_section(run.stopping, run.stopping_setup, run.cutoff_keV,
                               run.stopping_columns.z2[j]);
    }
    tabulate_bragg_stopping(run.stopping, run.stopping_columns, run.slabs, run.bragg_stopping);
}

void incident_pass(const EnergyLossRun& run, IncidentPath& path) {
    const int n = run.slabs.slab_count;
    if (n > kMaxSlabs) throw EngineStop({"Layer Over"});
    const double cos_incident = std::cos(run.beam.incident_angle_rad);
    if (!(cos_incident > 0.0)) {
        throw EngineStop({"Input Error! The incident angle must be below 90 degrees"});
    }
    clear_first(path.energy_eV, n + 1);
    clear_first(path.variance_lindhard_scharff_eV2, n + 1);
    clear_first(path.variance_bohr_eV2, n + 1);
    path.energy_eV[0] = run.beam.incident_energy_eV;
    for (int k = 1; k <= n; ++k) {
        const Slab& slab = slab_number(run.slabs, k);
        const double entrance_eV = path.energy_eV[k - 1];
        const double path_atoms_cm2 = slab.thickness_atoms_cm2 / cos_incident;
        const StragglingIncrement increment =
            straggling_increment(run.straggling, slab.composition, entrance_eV);
        path.variance_lindhard_scharff_eV2[k] = path.variance_lindhard_scharff_eV2[k - 1] +
                                                increment.lindhard_scharff_eV2_cm2 * path_atoms_cm2;
        path.variance_bohr_eV2[k] =
            path.variance_bohr_eV2[k - 1] + increment.bohr_eV2_cm2 * path_atoms_cm2;
        path.energy_eV[k] = entrance_eV - energy_loss_eV(run, k, path_atoms_cm2, entrance_eV);
        if (at_or_below_cutoff(run, path.energy_eV[k])) {
            print_cutoff_warning(run.log, k - 1, &entrance_eV);
            return;
        }
    }
}

void group_identical_slabs(const SlabTable& slabs, SlabRuns& runs) {
    runs.run_count = 0;
    for (int k = 1; k <= slabs.slab_count; ++k) {
        const Slab& slab = slab_number(slabs, k);
        const bool continues =
            k > 1 && slab.thickness_atoms_cm2 == slab_number(slabs, k - 1).thickness_atoms_cm2 &&
            slab.composition == slab_number(slabs, k - 1).composition;
        if (continues) {
            runs.position_in_run[k - 1] = runs.position_in_run[k - 2] + 1;
        } else {
            ++runs.run_count;
            runs.position_in_run[k - 1] = 1;
        }
        runs.run_of_slab[k - 1] = runs.run_count;
        runs.last_slab_of_run[runs.run_count - 1] = k;
    }
}

void emergent_exact(const EnergyLossRun& run, const IncidentPath& incident,
                    const ExitGeometry& exit, EmergentSets& sets) {
    EmergentStart start;
    if (!start_emergent_pass(run, exit, sets, start)) return;
    const bool outgoing_straggling = adds_outgoing_straggling_exact(run.mode);
    const double k = start.kinematic_factor;
    for (int m = 1; m <= run.slabs.slab_count; ++m) {
        sets.surface_variance_lindhard_scharff_eV2[m] =
            k * k * incident.variance_lindhard_scharff_eV2[m];
        double energy_eV = k * incident.energy_eV[m];
        for (int s = m; s >= 1; --s) {
            if (at_or_below_cutoff(run, energy_eV)) return;
            const Slab& slab = slab_number(run.slabs, s);
            const double path_atoms_cm2 = slab.thickness_atoms_cm2 / start.cos_emergent;
            if (outgoing_straggling) {
                sets.surface_variance_lindhard_scharff_eV2[m] +=
                    path_atoms_cm2 *
                    straggling_increment(run.straggling, slab.composition, energy_eV)
                        .lindhard_scharff_eV2_cm2;
            }
            energy_eV -= energy_loss_eV(run, s, path_atoms_cm2, energy_eV);
        }
        finish_emergent_slab(run, incident, start, m, energy_eV, sets);
    }
}

void emergent_mean(const EnergyLossRun& run, const IncidentPath& incident, const SlabRuns& runs,
                   const ExitGeometry& exit, EmergentSets& sets) {
    EmergentStart start;
    if (!start_emergent_pass(run, exit, sets, start)) return;
    const bool outgoing_straggling = adds_outgoing_straggling_mean(run.mode);
    const double k = start.kinematic_factor;
    for (int m = 1; m <= run.slabs.slab_count; ++m) {
        double& variance_ls = sets.surface_variance_lindhard_scharff_eV2[m];
        variance_ls = k * k * incident.variance_lindhard_scharff_eV2[m];
        double energy_eV = k * incident.energy_eV[m];
        const int scattering_run = runs.run_of_slab[m - 1];
        for (int r = scattering_run; r >= 1; --r) {
            if (at_or_below_cutoff(run, energy_eV)) {
                print_cutoff_warning(run.log, m);
                return;
            }
            const int last_slab = runs.last_slab_of_run[r - 1];
            const int first_slab = r > 1 ? runs.last_slab_of_run[r - 2] + 1 : 1;
            const int crossed =
                r == scattering_run ? runs.position_in_run[m - 1] : last_slab - first_slab + 1;
            const int steps = std::min(crossed, kMaxStepsPerRun);
            const Slab& slab = slab_number(run.slabs, last_slab);
            const double step_atoms_cm2 =
                slab.thickness_atoms_cm2 * crossed / steps / start.cos_emergent;
            for (int step = 0; step < steps; ++step) {
                if (outgoing_straggling) {
                    variance_ls += step_atoms_cm2 *
                                   straggling_increment(run.straggling, slab.composition, energy_eV)
                                       .lindhard_scharff_eV2_cm2;
                }
                energy_eV -= energy_loss_eV(run, last_slab, step_atoms_cm2, energy_eV);
                if (at_or_below_cutoff(run, energy_eV)) {
                    print_cutoff_warning(run.log, m);
                    return;
                }
            }
        }
        finish_emergent_slab(run, incident, start, m, energy_eV, sets);
    }
}

void choose_exit_set(const EmergentSets& sets, EmergentEnergy choice, int slab_count,
                     SlabExitValues& exit) {
    if (choice == EmergentEnergy::surface) {
        copy_first(sets.surface_energy_eV, slab_count, exit.energy_eV);
        copy_first(sets.surface_variance_lindhard_scharff_eV2, slab_count,
                   exit.variance_lindhard_scharff_eV2);
        copy_first(sets.surface_variance_bohr_eV2, slab_count, exit.variance_bohr_eV2);
        return;
    }
    copy_first(sets.half_energy_eV, slab_count, exit.energy_eV);
    copy_first(sets.half_variance_lindhard_scharff_eV2, slab_count,
               exit.variance_lindhard_scharff_eV2);
    copy_first(sets.half_variance_bohr_eV2, slab_count, exit.variance_bohr_eV2);
}

}  // namespace sintrel
