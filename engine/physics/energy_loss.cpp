#include "engine/physics/energy_loss.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>

#include "engine/engine_stop.h"
#include "engine/physics/energy_loss_step.h"
#include "engine/physics/kinematics.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kCutoffWarning[] = " Warning ECUT !!  Layer=";

const Slab& slab_number(const SlabTable& slabs, int k) {
    return slabs.slabs[k - 1];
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

// With straggling propagation the HALF variances of slab m lie midway
// between the SURFACE variances of its two boundaries, as the HALF energy
// lies (to second order in the slab thickness) midway between their
// energies: both boundaries' variances were carried to the surface by the
// walks.
void finish_propagated_half(int m, EmergentSets& sets) {
    sets.half_variance_lindhard_scharff_eV2[m - 1] =
        0.5 * (sets.surface_variance_lindhard_scharff_eV2[m - 1] +
               sets.surface_variance_lindhard_scharff_eV2[m]);
    sets.half_variance_bohr_eV2[m - 1] =
        0.5 * (sets.surface_variance_bohr_eV2[m - 1] + sets.surface_variance_bohr_eV2[m]);
}

// After the walk out of boundary m ended at the surface with `ion`: the
// SURFACE entry of boundary m and the HALF entry of slab m.
void finish_emergent_slab(const EnergyLossRun& run, const IncidentPath& in,
                          const EmergentStart& start, int m, const CarriedIon& ion,
                          EmergentSets& sets) {
    const double k = start.kinematic_factor;
    const double path_ratio = start.cos_incident / start.cos_emergent;
    sets.surface_energy_eV[m] = ion.energy_eV;
    // The walk carried the Bohr variance when it propagated the spreads;
    // otherwise the Bohr variance per unit path does not depend on the
    // energy and the way out adds the incident variance times the ratio of
    // the path lengths.
    sets.surface_variance_bohr_eV2[m] =
        run.straggling_propagation
            ? ion.variance_bohr_eV2
            : k * k * in.variance_bohr_eV2[m] + in.variance_bohr_eV2[m] * path_ratio;

    // Scattering in the middle of slab m: half the slab's incident loss and
    // variance on the way in, half a slab of exit path on the way out, added
    // to what the ion scattered at the slab's upper boundary brings along.
    const Slab& slab = slab_number(run.slabs, m);
    const double scattered_eV = k * in.energy_eV[m];
    const double exit_path = slab.thickness_atoms_cm2 / start.cos_emergent;
    const double exit_loss_eV = step_energy_loss_eV(run, m, exit_path, scattered_eV);
    sets.half_energy_eV[m - 1] = sets.surface_energy_eV[m - 1] +
                                 0.5 * (k * (in.energy_eV[m] - in.energy_eV[m - 1]) - exit_loss_eV);
    if (run.straggling_propagation) {
        finish_propagated_half(m, sets);
        return;
    }
    const double exit_straggling =
        straggling_increment(run.straggling, slab.composition, scattered_eV)
            .lindhard_scharff_eV2_cm2;
    const double incident_ls =
        in.variance_lindhard_scharff_eV2[m] - in.variance_lindhard_scharff_eV2[m - 1];
    const double incident_bohr = in.variance_bohr_eV2[m] - in.variance_bohr_eV2[m - 1];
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

// The walk of one scattering boundary m out to the surface, taken one step
// at a time. Each step's stopping waits for the step before (through the
// energy), so a single walk leaves the processor idle most of the time;
// walks of neighbouring boundaries are independent and advance side by side.
// Every walk does exactly the arithmetic of a walk on its own.
enum class WalkState { walking, surfaced, cut_off };

struct ExitWalk {
    int m = 0;           // the scattering boundary
    int slab = 0;        // EXACT: the slab being crossed; MEAN: the last slab of the run
    int run = 0;         // MEAN: the run of identical slabs being crossed (1 at the surface)
    int steps_left = 0;  // MEAN: steps left in that run
    double step_atoms_cm2 = 0.0;  // MEAN: path of one step
    CarriedIon ion;
    WalkState state = WalkState::walking;
};

constexpr int kSideBySideWalks = 4;

struct WalkSetup {
    const EnergyLossRun& run;
    const SlabRuns* runs;  // MEAN only
    const EmergentStart& start;
    const IncidentPath& incident;
    bool outgoing_straggling = false;
};

ExitWalk scattered_at(const WalkSetup& setup, int m) {
    const double k = setup.start.kinematic_factor;
    ExitWalk walk;
    walk.m = m;
    walk.ion.variance_lindhard_scharff_eV2 =
        k * k * setup.incident.variance_lindhard_scharff_eV2[m];
    walk.ion.energy_eV = k * setup.incident.energy_eV[m];
    if (setup.run.straggling_propagation) {
        walk.ion.variance_bohr_eV2 = k * k * setup.incident.variance_bohr_eV2[m];
    }
    return walk;
}

// A step without propagation: outgoing Lindhard-Scharff straggling at the
// entrance energy when the mode adds it, then the energy loss of `Loss`.
template <double (*Loss)(const EnergyLossRun&, int, double, double)>
void cross_unpropagated(const WalkSetup& setup, ExitWalk& walk, int k, double path_atoms_cm2) {
    const EnergyLossRun& run = setup.run;
    if (setup.outgoing_straggling) {
        walk.ion.variance_lindhard_scharff_eV2 +=
            path_atoms_cm2 * straggling_increment(run.straggling,
                                                  slab_number(run.slabs, k).composition,
                                                  walk.ion.energy_eV)
                                 .lindhard_scharff_eV2_cm2;
    }
    walk.ion.energy_eV -= Loss(run, k, path_atoms_cm2, walk.ion.energy_eV);
}

// Crosses a path through matter of slab k's composition: outgoing
// Lindhard-Scharff straggling when the mode adds it; the Bohr variance is
// walked only when the spreads are propagated (it gains straggling in every
// mode then), else it is found from the incident path at the end.
// Start-energy steps without propagation, the default, stay inline here:
// the walks advance side by side on them. (Taylor steps without propagation
// have a walk loop of their own, see with_run_crossing.)
void cross(const WalkSetup& setup, ExitWalk& walk, int k, double path_atoms_cm2) {
    const EnergyLossRun& run = setup.run;
    if (run.stepping == EnergyLossStepping::entrance && !run.straggling_propagation) [[likely]] {
        cross_unpropagated<start_energy_loss_eV>(setup, walk, k, path_atoms_cm2);
        return;
    }
    const StepStraggling adds{setup.outgoing_straggling, run.straggling_propagation};
    cross_path(run, k, path_atoms_cm2, adds, walk.ion);
}

// How a walk step crosses its path: cross() for every stepping, or the
// Taylor steps without propagation on their own. Each walk loop is compiled
// for one of them, so a Taylor step sits inline in a loop of its own while
// the start-energy loop keeps its short step.
struct CrossAnyStepping {
    void operator()(const WalkSetup& setup, ExitWalk& walk, int k, double path_atoms_cm2) const {
        cross(setup, walk, k, path_atoms_cm2);
    }
};
struct CrossTaylorUnpropagated {
    void operator()(const WalkSetup& setup, ExitWalk& walk, int k, double path_atoms_cm2) const {
        cross_unpropagated<taylor_energy_loss_eV>(setup, walk, k, path_atoms_cm2);
    }
};

// Calls pass(cross) with the crossing of the run's stepping.
template <typename Pass>
void with_run_crossing(const EnergyLossRun& run, Pass pass) {
    if (run.stepping == EnergyLossStepping::taylor && !run.straggling_propagation) {
        pass(CrossTaylorUnpropagated{});
        return;
    }
    pass(CrossAnyStepping{});
}

// EXACT: slab by slab from slab m up, the cut-off tested before each slab.
ExitWalk start_exact_walk(const WalkSetup& setup, int m) {
    ExitWalk walk = scattered_at(setup, m);
    walk.slab = m;
    if (at_or_below_cutoff(setup.run, walk.ion.energy_eV)) walk.state = WalkState::cut_off;
    return walk;
}

template <typename Cross>
void take_exact_step(const WalkSetup& setup, ExitWalk& walk) {
    const Slab& slab = slab_number(setup.run.slabs, walk.slab);
    Cross{}(setup, walk, walk.slab, slab.thickness_atoms_cm2 / setup.start.cos_emergent);
    if (--walk.slab == 0) {
        walk.state = WalkState::surfaced;
    } else if (at_or_below_cutoff(setup.run, walk.ion.energy_eV)) {
        walk.state = WalkState::cut_off;
    }
}

// MEAN: starts crossing run r (the scattering run from slab m's place in
// it, any other run whole, in at most kMaxStepsPerRun steps); cut off when
// the energy is already at or below the cut-off.
void enter_run(const WalkSetup& setup, ExitWalk& walk, int r) {
    if (at_or_below_cutoff(setup.run, walk.ion.energy_eV)) {
        walk.state = WalkState::cut_off;
        return;
    }
    const SlabRuns& runs = *setup.runs;
    const int last_slab = runs.last_slab_of_run[r - 1];
    const int first_slab = r > 1 ? runs.last_slab_of_run[r - 2] + 1 : 1;
    const bool scattering_run = r == runs.run_of_slab[walk.m - 1];
    const int crossed =
        scattering_run ? runs.position_in_run[walk.m - 1] : last_slab - first_slab + 1;
    const int steps = std::min(crossed, kMaxStepsPerRun);
    const Slab& slab = slab_number(setup.run.slabs, last_slab);
    walk.run = r;
    walk.slab = last_slab;
    walk.steps_left = steps;
    walk.step_atoms_cm2 = slab.thickness_atoms_cm2 * crossed / steps / setup.start.cos_emergent;
}

ExitWalk start_mean_walk(const WalkSetup& setup, int m) {
    ExitWalk walk = scattered_at(setup, m);
    enter_run(setup, walk, setup.runs->run_of_slab[m - 1]);
    return walk;
}

// The cut-off is tested after every step as well.
template <typename Cross>
void take_mean_step(const WalkSetup& setup, ExitWalk& walk) {
    Cross{}(setup, walk, walk.slab, walk.step_atoms_cm2);
    if (at_or_below_cutoff(setup.run, walk.ion.energy_eV)) {
        walk.state = WalkState::cut_off;
        return;
    }
    if (--walk.steps_left > 0) return;
    if (walk.run == 1) {
        walk.state = WalkState::surfaced;
        return;
    }
    enter_run(setup, walk, walk.run - 1);
}

// Advances the walks side by side to their ends. False, with the walks
// part-way, as soon as a step would take its stopping from outside the
// table (a walk still walking is above the cut-off).
template <typename Step>
bool walk_side_by_side(const EnergyLossRun& run, std::span<ExitWalk> walks, Step step) {
    for (bool any_walking = true; any_walking;) {
        any_walking = false;
        for (ExitWalk& walk : walks) {
            if (walk.state != WalkState::walking) continue;
            if (!in_tabulated_range(run.bragg_stopping, run.stopping,
                                    walk.ion.energy_eV * kKevPerEv)) {
                return false;
            }
            step(walk);
            any_walking = true;
        }
    }
    return true;
}

// A block of MEAN walks that scattered in the same run with the same number
// of steps left in it (all but the first few slabs of a run) crosses every
// run above in the same steps: the walks advance together, step by step,
// in a loop with the run's stopping row and each walk's loss per unit
// stopping held for the whole run. Start-energy steps without outgoing
// straggling or propagation only (the default RBS run). Each walk does the
// arithmetic of take_mean_step. True with the walks at their ends; false,
// with `block` as it was, when the walks are not such a block or as soon as
// a walk would step from outside the table or is cut off: the caller then
// walks them the general way, which knows what to print and where to end.
bool walk_mean_block_together(const WalkSetup& setup, std::span<ExitWalk, kSideBySideWalks> block) {
    std::array<ExitWalk, kSideBySideWalks> walks;
    std::ranges::copy(block, walks.begin());
    const EnergyLossRun& run = setup.run;
    const ExitWalk& first = walks[0];
    for (const ExitWalk& walk : walks) {
        if (walk.state != WalkState::walking || walk.run != first.run ||
            walk.steps_left != first.steps_left) {
            return false;
        }
    }
    const StoppingTable& table = run.stopping.table;
    const BraggStoppingTable& bragg = run.bragg_stopping;
    const double cutoff_eV = run.cutoff_keV * kEvPerKev;
    const double loss_per_path = run.stopping_coefficient * kPer1e15AtomsCm2;
    std::array<double, kSideBySideWalks> energy_eV;
    for (std::size_t j = 0; j < walks.size(); ++j) energy_eV[j] = walks[j].ion.energy_eV;
    for (;;) {
        const auto& row = bragg.sums[bragg.composition_of_slab[first.slab - 1]];
        std::array<double, kSideBySideWalks> loss_per_stopping;
        for (std::size_t j = 0; j < walks.size(); ++j) {
            loss_per_stopping[j] = loss_per_path * walks[j].step_atoms_cm2;
        }
        for (int step = 0; step < first.steps_left; ++step) {
            for (std::size_t j = 0; j < walks.size(); ++j) {
                const double energy_keV = energy_eV[j] * kKevPerEv;
                // in_tabulated_range and at_or_below_cutoff with what they
                // read held in locals (the table is built: see the caller).
                if (!(energy_keV >= table.cutoff_keV && energy_keV <= table.top_keV)) return false;
                energy_eV[j] -=
                    loss_per_stopping[j] * interpolate_bragg_row(row, table, energy_keV);
                if (energy_eV[j] <= cutoff_eV) return false;
            }
        }
        const int r = first.run;
        for (std::size_t j = 0; j < walks.size(); ++j) {
            ExitWalk& walk = walks[j];
            walk.ion.energy_eV = energy_eV[j];
            walk.steps_left = 0;
            if (r == 1) {
                walk.state = WalkState::surfaced;
                continue;
            }
            enter_run(setup, walk, r - 1);
            if (walk.state != WalkState::walking) return false;
        }
        if (r == 1) {
            std::ranges::copy(walks, block.begin());
            return true;
        }
    }
}

// Every boundary's walk but those `leave_out` names (asked for m = 1, 2, ...
// in turn), in blocks of neighbouring walks walked side by side and then
// handed to `finish` in boundary order; `finish` returning false ends the
// pass. `walk_block` may walk a block to its end a faster way (true) or
// leave it as it is (false). A block in which a step would take its stopping
// from outside the table, where the model prints its range warnings, is
// walked boundary after boundary instead, so that every line comes in the
// order of a walk-by-walk pass. Returns the number of walks started.
template <typename Start, typename Step, typename WalkBlock, typename Finish, typename LeaveOut>
int walk_every_boundary(const EnergyLossRun& run, Start start, Step step, WalkBlock walk_block,
                        Finish finish, LeaveOut leave_out) {
    const int n = run.slabs.slab_count;
    std::array<ExitWalk, kSideBySideWalks> walks;
    int started = 0;
    for (int m = 1; m <= n;) {
        std::size_t count = 0;
        for (; m <= n && count < walks.size(); ++m) {
            if (leave_out(m)) continue;
            walks[count] = start(m);
            ++count;
        }
        started += static_cast<int>(count);
        const std::span<ExitWalk> block(walks.data(), count);
        if (walk_block(block) || walk_side_by_side(run, block, step)) {
            for (const ExitWalk& walk : block) {
                if (!finish(walk)) return started;
            }
            continue;
        }
        for (ExitWalk& walk : block) {
            walk = start(walk.m);
            while (walk.state == WalkState::walking) step(walk);
            if (!finish(walk)) return started;
        }
    }
    return started;
}

// Which walks a pass may leave out. The spectrum of one element column reads
// the exit values of the slabs that hold the element only (and of the first
// slab): slab m's SURFACE values come from the walk of boundary m - 1, its
// HALF values from the walks of boundaries m - 1 and m. Any other walk is
// left out where a bound on its loss shows that it ends above the cut-off
// without leaving the stopping table: its energy starts inside the table and
// falls by at most the sum over the slabs above of path x the composition's
// step_loss_rate_bound, and stays above both the run's cut-off and the
// table's bottom. Such a walk prints nothing and does not end the pass, so
// leaving it out changes no value that is read and no line of the log.
class WalkSelection {
public:
    WalkSelection(const EnergyLossRun& run, const IncidentPath& incident,
                  const EmergentStart& start, std::optional<int> spectrum_column)
        : run_(run),
          incident_(incident),
          kinematic_factor_(start.kinematic_factor),
          path_per_thickness_(1.0 / start.cos_emergent),
          column_(spectrum_column),
          floor_eV_(std::max(run.cutoff_keV, run.stopping.table.cutoff_keV) * kEvPerKev) {
        const BraggStoppingTable& bragg = run.bragg_stopping;
        bounded_ = column_.has_value() && bragg.built &&
                   bragg.step_loss_rate_bound.size() == bragg.sums.size() &&
                   run.stopping_coefficient >= 0.0 && start.cos_emergent > 0.0;
    }

    // For m = 1, 2, ... in turn: whether the walk of boundary m is left out.
    bool leaves_out(int m) {
        if (!bounded_) return false;
        const BraggStoppingTable& bragg = run_.bragg_stopping;
        const double rate =
            bragg.step_loss_rate_bound[bragg.composition_of_slab[m - 1]].for_stepping(
                run_.stepping) *
            run_.stopping_coefficient * kPer1e15AtomsCm2;
        const double thickness_atoms_cm2 = slab_number(run_.slabs, m).thickness_atoms_cm2;
        // A slab of negative thickness (a target built in code) would let
        // the energy rise: no walk is left out from there on.
        if (!(thickness_atoms_cm2 >= 0.0)) {
            bounded_ = false;
            return false;
        }
        loss_bound_eV_ += thickness_atoms_cm2 * path_per_thickness_ * rate;
        if (needed(m)) return false;
        const double start_eV = kinematic_factor_ * incident_.energy_eV[m];
        if (!in_tabulated_range(bragg, run_.stopping, start_eV * kKevPerEv)) return false;
        // The margin covers the rounding of the bound's sum and of the steps.
        const double lowest_eV =
            start_eV - loss_bound_eV_ * (1.0 + kBoundMargin) - kBoundMargin * start_eV;
        return lowest_eV > floor_eV_;
    }

private:
    static constexpr double kBoundMargin = 1e-6;

    bool holds(int slab) const {
        return slab_number(run_.slabs, slab).composition[static_cast<std::size_t>(*column_)] != 0.0;
    }
    bool needed(int m) const {
        return m == 1 || holds(m) || (m < run_.slabs.slab_count && holds(m + 1));
    }

    const EnergyLossRun& run_;
    const IncidentPath& incident_;
    double kinematic_factor_;
    double path_per_thickness_;
    std::optional<int> column_;
    double floor_eV_;
    bool bounded_ = false;
    double loss_bound_eV_ = 0.0;  // through slabs 1 .. m
};

// Writes a finished walk into the sets: a walk that reached the surface as
// SURFACE and HALF entries; a cut-off one keeps the variance gathered so far
// and ends the pass (false).
bool write_walk(const WalkSetup& setup, const ExitWalk& walk, EmergentSets& sets) {
    sets.surface_variance_lindhard_scharff_eV2[walk.m] = walk.ion.variance_lindhard_scharff_eV2;
    if (walk.state == WalkState::cut_off) return false;
    finish_emergent_slab(setup.run, setup.incident, setup.start, walk.m, walk.ion, sets);
    return true;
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
    BraggStoppingTable& bragg = run.bragg_stopping;
    tabulate_bragg_stopping(run.stopping, run.stopping_columns, run.slabs, bragg);
    if (!bragg.built) return;
    for (const auto& row : bragg.sums) {
        bragg.step_loss_rate_bound.push_back(
            step_loss_rate_bound(row, run.stopping.table.index_scale, run.stepping));
    }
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
        CarriedIon ion{entrance_eV, path.variance_lindhard_scharff_eV2[k - 1],
                       path.variance_bohr_eV2[k - 1]};
        cross_path(run, k, slab.thickness_atoms_cm2 / cos_incident, {true, true}, ion);
        path.variance_lindhard_scharff_eV2[k] = ion.variance_lindhard_scharff_eV2;
        path.variance_bohr_eV2[k] = ion.variance_bohr_eV2;
        path.energy_eV[k] = ion.energy_eV;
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

int emergent_exact(const EnergyLossRun& run, const IncidentPath& incident, const ExitGeometry& exit,
                   EmergentSets& sets, std::optional<int> spectrum_column) {
    EmergentStart start;
    if (!start_emergent_pass(run, exit, sets, start)) return 0;
    const WalkSetup setup{run, nullptr, start, incident, adds_outgoing_straggling_exact(run.mode)};
    WalkSelection selection(run, incident, start, spectrum_column);
    int started = 0;
    with_run_crossing(run, [&](auto crossing) {
        using Cross = decltype(crossing);
        started = walk_every_boundary(
            run, [&setup](int m) { return start_exact_walk(setup, m); },
            [&setup](ExitWalk& walk) { take_exact_step<Cross>(setup, walk); },
            [](std::span<ExitWalk>) { return false; },
            [&setup, &sets](const ExitWalk& walk) { return write_walk(setup, walk, sets); },
            [&selection](int m) { return selection.leaves_out(m); });
    });
    return started;
}

int emergent_mean(const EnergyLossRun& run, const IncidentPath& incident, const SlabRuns& runs,
                  const ExitGeometry& exit, EmergentSets& sets,
                  std::optional<int> spectrum_column) {
    EmergentStart start;
    if (!start_emergent_pass(run, exit, sets, start)) return 0;
    const WalkSetup setup{run, &runs, start, incident, adds_outgoing_straggling_mean(run.mode)};
    WalkSelection selection(run, incident, start, spectrum_column);
    const bool together = run.stepping == EnergyLossStepping::entrance &&
                          !run.straggling_propagation && !setup.outgoing_straggling &&
                          run.bragg_stopping.built;
    int started = 0;
    with_run_crossing(run, [&](auto crossing) {
        using Cross = decltype(crossing);
        started = walk_every_boundary(
            run, [&setup](int m) { return start_mean_walk(setup, m); },
            [&setup](ExitWalk& walk) { take_mean_step<Cross>(setup, walk); },
            [&setup, together](std::span<ExitWalk> block) {
                return together && block.size() == kSideBySideWalks &&
                       walk_mean_block_together(setup, std::span<ExitWalk, kSideBySideWalks>(
                                                           block.data(), kSideBySideWalks));
            },
            [&setup, &sets](const ExitWalk& walk) {
                if (write_walk(setup, walk, sets)) return true;
                print_cutoff_warning(setup.run.log, walk.m);
                return false;
            },
            [&selection](int m) { return selection.leaves_out(m); });
    });
    return started;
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
