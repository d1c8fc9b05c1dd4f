#include "engine/physics/energy_loss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/physics/kinematics.h"
#include "tests/engine/engine_test_support.h"
#include "tests/physics/energy_loss_fixture.h"

namespace sintrel {
namespace {

using testing::EnergyLossFixture;
using testing::kDegree;
using testing::kGold197_amu;
using testing::kHelium4_amu;
using testing::kOxygen16_amu;
using testing::kProton_amu;
using testing::kSilicon28_amu;
using testing::lines_of;
using testing::TestBeam;

using testing::kOnlyFirst;
using testing::kSilicaSiO2;

// Energy (eV) after a path of path_atoms_cm2 atoms/cm2, integrating
// dE/dx = -S(E) x 1E-15 (S in eV/(1E15 atoms/cm2)) with the classical
// fourth-order Runge-Kutta scheme in `steps` equal steps.
double rk4_energy_after(const std::function<double(double)>& stopping, double energy_eV,
                        double path_atoms_cm2, int steps) {
    const double h = path_atoms_cm2 / steps;
    const auto slope = [&](double e) { return -stopping(e) * 1e-15; };
    for (int i = 0; i < steps; ++i) {
        const double k1 = slope(energy_eV);
        const double k2 = slope(energy_eV + 0.5 * h * k1);
        const double k3 = slope(energy_eV + 0.5 * h * k2);
        const double k4 = slope(energy_eV + h * k3);
        energy_eV += h / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
    }
    return energy_eV;
}

// A thick SiO2 layer cut into 1000 slabs of 10E15 atoms/cm2, entered at 30
// degrees, with a global stopping factor of 1.1 and the oxygen stopping
// scaled by 0.9: the energy at depth follows the Runge-Kutta integration of
// the same Bragg sum. One step per slab with the stopping at the slab's
// entrance is a first-order scheme; its error stays below 0.02 % of the
// energy lost (tens of eV of several hundred keV).
TEST(IncidentPass, ManyThinSlabsFollowTheIntegratedStopping) {
    TestBeam beam;
    beam.incident_deg = 30.0;
    EnergyLossFixture target(beam);
    target.column(0, 14.0);
    target.column(1, 8.0, 0.9);
    target.slabs(1000, 10.0, kSilicaSiO2);
    target.state->detector.target_stopping_coefficient = 1.1;
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());

    const auto bragg = [&](double e) {
        return 1.1 * (target.stopping(e, 14.0) / 3.0 + 0.9 * 2.0 / 3.0 * target.stopping(e, 8.0));
    };
    const double cos_in = std::cos(30.0 * kDegree);
    const double e0 = 2.0e6;
    for (const int k : {200, 500, 1000}) {
        const double expected = rk4_energy_after(bragg, e0, k * 10e15 / cos_in, 20 * k);
        const double lost = e0 - expected;
        EXPECT_NEAR(target.incident().energy_eV[k], expected, 2e-4 * lost) << "boundary " << k;
    }
    EXPECT_GT(e0 - target.incident().energy_eV[1000], 3e5);  // a thick layer indeed
    EXPECT_EQ(target.log.str(), "");
}

// On the way out of a thick silicon target (2 MeV He, 170 degrees, exit at
// 10 degrees) the EXACT pass gives the energy of the Runge-Kutta
// integration in, the kinematic factor, and the integration out, within
// 0.02 % of the loss; MEAN, crossing the same silicon in 20 coarse steps,
// within 0.2 %.
TEST(EmergentPass, ThickTargetExitEnergyFollowsTheIntegratedStopping) {
    EnergyLossFixture target;
    target.column(0, 14.0);
    target.slabs(400, 10.0, kOnlyFirst);
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const double theta = target.state->beam.scattering_angle_rad;
    const ExitGeometry exit{kSilicon28_amu, 10.0 * kDegree, theta};
    EmergentSets exact;
    EmergentSets mean;
    emergent_exact(run, target.incident(), exit, exact);
    emergent_mean(run, target.incident(), target.state->physics.slab_runs, exit, mean);

    const auto silicon = [&](double e) { return target.stopping(e, 14.0); };
    // K computed here from the elastic two-body collision.
    const double m1 = kHelium4_amu;
    const double m2 = kSilicon28_amu;
    const double k_factor = std::pow(
        (m1 * std::cos(theta) + std::sqrt(m2 * m2 - std::pow(m1 * std::sin(theta), 2))) / (m1 + m2),
        2);
    const double e0 = 2.0e6;
    for (const int m : {1, 100, 400}) {
        const double depth = m * 10e15;
        const double at_depth = rk4_energy_after(silicon, e0, depth, 40 * m);
        const double expected = rk4_energy_after(silicon, k_factor * at_depth,
                                                 depth / std::cos(10.0 * kDegree), 40 * m);
        const double lost = k_factor * e0 - expected;
        EXPECT_NEAR(exact.surface_energy_eV[m], expected, 2e-4 * lost) << "EXACT, boundary " << m;
        EXPECT_NEAR(mean.surface_energy_eV[m], expected, 2e-3 * lost) << "MEAN, boundary " << m;
    }
    EXPECT_NEAR(exact.surface_energy_eV[0], k_factor * e0, 1e-6);
}

// MEAN and EXACT cross a target whose slabs all differ in the same single
// steps: in MEIS mode (both add outgoing straggling) every entry of both
// sets agrees.
TEST(EmergentPass, ExactAndMeanAgreeWhenNoSlabsRepeat) {
    TestBeam beam{"MEIS", 1.0, kProton_amu, 100.0, 0.0, 55.0, 1.0};
    EnergyLossFixture target(beam);
    target.column(0, 14.0);
    target.column(1, 8.0);
    for (int k = 0; k < 60; ++k) target.slabs(1, 1.0 + 0.01 * k, k < 30 ? kSilicaSiO2 : kOnlyFirst);
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    EXPECT_EQ(target.state->physics.slab_runs.run_count, 60);

    const ExitGeometry exit{kOxygen16_amu, 55.0 * kDegree, target.state->beam.scattering_angle_rad};
    EmergentSets exact;
    EmergentSets mean;
    emergent_exact(run, target.incident(), exit, exact);
    emergent_mean(run, target.incident(), target.state->physics.slab_runs, exit, mean);
    for (int m = 0; m <= 60; ++m) {
        EXPECT_DOUBLE_EQ(mean.surface_energy_eV[m], exact.surface_energy_eV[m]) << m;
        EXPECT_DOUBLE_EQ(mean.surface_variance_lindhard_scharff_eV2[m],
                         exact.surface_variance_lindhard_scharff_eV2[m])
            << m;
        EXPECT_DOUBLE_EQ(mean.surface_variance_bohr_eV2[m], exact.surface_variance_bohr_eV2[m]);
    }
    for (int m = 0; m < 60; ++m) {
        EXPECT_DOUBLE_EQ(mean.half_energy_eV[m], exact.half_energy_eV[m]) << m;
        EXPECT_DOUBLE_EQ(mean.half_variance_lindhard_scharff_eV2[m],
                         exact.half_variance_lindhard_scharff_eV2[m]);
    }
    EXPECT_GT(exact.surface_energy_eV[60], 0.0);
    EXPECT_GT(exact.surface_variance_lindhard_scharff_eV2[60], 0.0);
    EXPECT_EQ(target.log.str(), "");
}

TEST(SlabRuns, NeighboursOfEqualThicknessAndFractionsShareARun) {
    EnergyLossFixture target;
    target.column(0, 14.0);
    target.column(1, 8.0);
    target.slabs(2, 5.0, kOnlyFirst);
    target.slabs(3, 5.0, kSilicaSiO2);                     // other fractions
    target.slabs(1, 5.000001, kSilicaSiO2);                // other thickness
    target.slabs(1, 5.0, {1.0 / 3.0, 2.0 / 3.0 + 1e-12});  // not exactly equal
    SlabRuns runs;
    group_identical_slabs(target.state->slabs, runs);
    EXPECT_EQ(runs.run_count, 4);
    const auto run_of_values = runs.run_of_slab.first(7);
    const auto position_values = runs.position_in_run.first(7);
    const std::vector<int> run_of(run_of_values.begin(), run_of_values.end());
    const std::vector<int> position(position_values.begin(), position_values.end());
    EXPECT_EQ(run_of, (std::vector<int>{1, 1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(position, (std::vector<int>{1, 2, 1, 2, 3, 1, 1}));
    EXPECT_EQ(runs.last_slab_of_run[0], 2);
    EXPECT_EQ(runs.last_slab_of_run[1], 5);
    EXPECT_EQ(runs.last_slab_of_run[2], 6);
    EXPECT_EQ(runs.last_slab_of_run[3], 7);
}

// Three distinct top slabs over a run of 100 identical silicon slabs (MEIS,
// outgoing straggling on). The walk out of slab 103 takes 20 steps of five
// slabs and then one step per top slab; out of slab 60 (position 57 of the
// run) 20 steps of 57/20 slabs. Written out here step by step.
TEST(EmergentPass, MeanCrossesARunOfIdenticalSlabsInTwentySteps) {
    TestBeam beam{"MEIS", 1.0, kProton_amu, 100.0, 0.0, 55.0, 1.0};
    EnergyLossFixture target(beam);
    target.column(0, 14.0);
    target.column(1, 8.0);
    target.slabs(1, 2.0, kSilicaSiO2);
    target.slabs(1, 3.0, kSilicaSiO2);
    target.slabs(1, 4.0, kSilicaSiO2);
    target.slabs(100, 1.5, kOnlyFirst);
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const double theta = target.state->beam.scattering_angle_rad;
    const ExitGeometry exit{kSilicon28_amu, 55.0 * kDegree, theta};
    EmergentSets mean;
    emergent_mean(run, target.incident(), target.state->physics.slab_runs, exit, mean);

    const double cos_out = std::cos(55.0 * kDegree);
    const double k = kinematic_factor(kProton_amu, kSilicon28_amu, theta);
    const StragglingTarget& straggling = target.state->physics.straggling;
    struct Walk {
        double energy_eV;
        double variance_eV2;
    };
    const auto step = [&](Walk w, double path_1e15, const std::array<double, kMaxColumns>& c) {
        const double path = path_1e15 * 1e15 / cos_out;
        w.variance_eV2 +=
            path * straggling_increment(straggling, c, w.energy_eV).lindhard_scharff_eV2_cm2;
        const double s =
            c[0] * target.stopping(w.energy_eV, 14.0) + c[1] * target.stopping(w.energy_eV, 8.0);
        w.energy_eV -= 1e-15 * path * s;
        return w;
    };
    const auto walk_from = [&](int m, int crossed_in_run) {
        Walk w{k * target.incident().energy_eV[m],
               k * k * target.incident().variance_lindhard_scharff_eV2[m]};
        const double step_1e15 = 1.5 * crossed_in_run / 20.0;
        for (int i = 0; i < 20; ++i) w = step(w, step_1e15, kOnlyFirst);
        for (const double top : {4.0, 3.0, 2.0}) w = step(w, top, kSilicaSiO2);
        return w;
    };
    for (const auto& [m, crossed] : {std::pair{103, 100}, std::pair{60, 57}}) {
        const Walk expected = walk_from(m, crossed);
        EXPECT_NEAR(mean.surface_energy_eV[m], expected.energy_eV, 1e-6) << m;
        EXPECT_NEAR(mean.surface_variance_lindhard_scharff_eV2[m], expected.variance_eV2,
                    1e-9 * expected.variance_eV2)
            << m;
    }
    // Slabs of the run shallower than 21 are crossed one slab per step, as
    // EXACT crosses them.
    EmergentSets exact;
    emergent_exact(run, target.incident(), exit, exact);
    EXPECT_DOUBLE_EQ(mean.surface_energy_eV[23], exact.surface_energy_eV[23]);
    // Coarser steps, nearly the same energy: within 1 eV of a loss of a few keV.
    EXPECT_NEAR(mean.surface_energy_eV[103], exact.surface_energy_eV[103], 1.0);
    EXPECT_GT(k * target.incident().energy_eV[103] - mean.surface_energy_eV[103], 2000.0);
}

// The HALF entry of the first slab is the mean of the surface energy K E0
// and the energy after scattering at the slab's lower boundary, since both
// use the exit loss of slab 1 at K Ein(1). The chosen sets hand slab k the
// entry of its upper boundary (SURFACE) or of its middle (HALF).
TEST(EmergentPass, HalfOfTheFirstSlabIsTheMeanOfItsTwoBoundaries) {
    EnergyLossFixture target;
    target.column(0, 79.0);
    target.column(1, 14.0);
    target.slabs(20, 5.0, kOnlyFirst);
    target.slabs(50, 10.0, {0.0, 1.0});
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const ExitGeometry exit{kGold197_amu, 10.0 * kDegree, target.state->beam.scattering_angle_rad};
    for (const bool exact : {true, false}) {
        EmergentSets sets;
        if (exact) {
            emergent_exact(run, target.incident(), exit, sets);
        } else {
            emergent_mean(run, target.incident(), target.state->physics.slab_runs, exit, sets);
        }
        EXPECT_NEAR(sets.half_energy_eV[0],
                    0.5 * (sets.surface_energy_eV[0] + sets.surface_energy_eV[1]), 1e-6)
            << (exact ? "EXACT" : "MEAN");
        EXPECT_GT(sets.surface_energy_eV[0], sets.half_energy_eV[0]);

        SlabExitValues chosen;
        choose_exit_set(sets, EmergentEnergy::surface, run.slabs.slab_count, chosen);
        EXPECT_EQ(chosen.energy_eV[0], sets.surface_energy_eV[0]);
        EXPECT_EQ(chosen.energy_eV[34], sets.surface_energy_eV[34]);
        EXPECT_EQ(chosen.variance_bohr_eV2[34], sets.surface_variance_bohr_eV2[34]);
        choose_exit_set(sets, EmergentEnergy::half, run.slabs.slab_count, chosen);
        EXPECT_EQ(chosen.energy_eV[34], sets.half_energy_eV[34]);
        EXPECT_EQ(chosen.variance_lindhard_scharff_eV2[34],
                  sets.half_variance_lindhard_scharff_eV2[34]);
    }
}

// A thick gold target stops 500 keV helium: the incident pass reports the
// last boundary above the cut-off with its energy and keeps 0 below; the
// emergent passes end where the scattered ion cannot come out, EXACT
// silently, MEAN with the scattering slab. Entries a deeper-reaching pass
// of a heavier isotope left behind are cleared.
TEST(EnergyLoss, CutOffEndsThePasses) {
    TestBeam beam;
    beam.energy_keV = 500.0;
    beam.cutoff_keV = 100.0;
    EnergyLossFixture target(beam);
    target.column(0, 79.0);
    target.slabs(1000, 5.0, kOnlyFirst);
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const IncidentPath& in = target.incident();
    int end = 1;
    while (end <= 1000 && in.energy_eV[end] > 100e3) ++end;
    ASSERT_LT(end, 1000);
    EXPECT_LE(in.energy_eV[end], 100e3);
    EXPECT_EQ(in.energy_eV[end + 1], 0.0);
    EXPECT_EQ(in.variance_bohr_eV2[end + 1], 0.0);
    const auto lines = lines_of(target.log.str());
    ASSERT_EQ(lines.size(), 1u) << target.log.str();
    const std::string expected_start = " Warning ECUT !!  Layer= " + std::to_string(end - 1) + " ";
    EXPECT_EQ(lines[0].substr(0, expected_start.size()), expected_start);
    EXPECT_NEAR(std::stod(lines[0].substr(expected_start.size())), in.energy_eV[end - 1], 1e-3);

    const double theta = target.state->beam.scattering_angle_rad;
    const ExitGeometry heavy{400.0, 10.0 * kDegree, theta};
    const ExitGeometry gold{kGold197_amu, 10.0 * kDegree, theta};
    EmergentSets sets;
    emergent_exact(run, in, heavy, sets);
    int heavy_end = 1;
    while (sets.surface_energy_eV[heavy_end] > 0.0) ++heavy_end;

    target.log.str("");
    emergent_exact(run, in, gold, sets);
    EXPECT_EQ(target.log.str(), "");
    int exact_end = 1;
    while (sets.surface_energy_eV[exact_end] > 0.0) ++exact_end;
    EXPECT_LT(exact_end, heavy_end);
    EXPECT_EQ(sets.half_energy_eV[exact_end - 1], 0.0);
    EXPECT_EQ(sets.surface_variance_bohr_eV2[heavy_end - 1], 0.0);

    emergent_mean(run, in, target.state->physics.slab_runs, gold, sets);
    int mean_end = 1;
    while (sets.surface_energy_eV[mean_end] > 0.0) ++mean_end;
    // MEAN also stops when the ion leaves the surface at or below the
    // cut-off; EXACT tests only before each slab, so it may keep a few more.
    EXPECT_GT(sets.surface_energy_eV[mean_end - 1], 100e3);
    EXPECT_LE(mean_end, exact_end);
    EXPECT_GE(mean_end, exact_end - 5);
    EXPECT_EQ(target.log.str(), " Warning ECUT !!  Layer= " + std::to_string(mean_end) + "\n");
}

// A slab without atoms between two gold layers takes no energy and no
// straggling: the ion reaches the lower layer as if the gap were not there.
TEST(EnergyLoss, SlabWithoutAtomsIsCrossedWithoutLoss) {
    EnergyLossFixture gap;
    gap.column(0, 79.0);
    gap.slabs(10, 5.0, kOnlyFirst);
    gap.slabs(1, 50.0, {});
    gap.slabs(10, 5.0, kOnlyFirst);
    EnergyLossRun gap_run = gap.prepare();
    incident_pass(gap_run, gap.incident());

    EnergyLossFixture solid;
    solid.column(0, 79.0);
    solid.slabs(20, 5.0, kOnlyFirst);
    EnergyLossRun solid_run = solid.prepare();
    incident_pass(solid_run, solid.incident());

    EXPECT_EQ(gap.incident().energy_eV[11], gap.incident().energy_eV[10]);
    EXPECT_EQ(gap.incident().variance_lindhard_scharff_eV2[11],
              gap.incident().variance_lindhard_scharff_eV2[10]);
    EXPECT_DOUBLE_EQ(gap.incident().energy_eV[21], solid.incident().energy_eV[20]);

    const ExitGeometry exit{kGold197_amu, 10.0 * kDegree, gap.state->beam.scattering_angle_rad};
    EmergentSets through_gap;
    EmergentSets without_gap;
    emergent_mean(gap_run, gap.incident(), gap.state->physics.slab_runs, exit, through_gap);
    emergent_mean(solid_run, solid.incident(), solid.state->physics.slab_runs, exit, without_gap);
    EXPECT_DOUBLE_EQ(through_gap.surface_energy_eV[11], through_gap.surface_energy_eV[10]);
    EXPECT_NEAR(through_gap.surface_energy_eV[21], without_gap.surface_energy_eV[20], 1e-6);
    EXPECT_EQ(gap.log.str(), "");
}

// The largest target the input accepts, 2500 slabs that the beam crosses
// without stopping, is followed to its last boundary.
TEST(IncidentPass, TwoThousandFiveHundredSlabsRunToTheEnd) {
    EnergyLossFixture target;
    target.column(0, 14.0);
    target.slabs(kMaxSlabs, 1.0, kOnlyFirst);
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    EXPECT_GT(target.incident().energy_eV[kMaxSlabs], 1.5e6);
    EXPECT_LT(target.incident().energy_eV[kMaxSlabs], target.incident().energy_eV[kMaxSlabs - 1]);
    EXPECT_EQ(target.log.str(), "");
}

// Geometry no ion can follow: an incident angle beyond 90 degrees stops the
// run; an exit beyond 90 degrees lets nothing out.
TEST(EnergyLoss, GrazingAnglesBeyondTheSurface) {
    TestBeam beam;
    beam.incident_deg = 95.0;
    EnergyLossFixture sideways(beam);
    sideways.column(0, 14.0);
    sideways.slabs(5, 10.0, kOnlyFirst);
    EnergyLossRun run = sideways.prepare();
    EXPECT_THROW(incident_pass(run, sideways.incident()), EngineStop);

    EnergyLossFixture target;
    target.column(0, 14.0);
    target.slabs(5, 10.0, kOnlyFirst);
    EnergyLossRun good = target.prepare();
    incident_pass(good, target.incident());
    for (const double exit_deg : {90.5, 120.0}) {
        const ExitGeometry exit{kSilicon28_amu, exit_deg * kDegree, 80.0 * kDegree};
        EmergentSets sets;
        emergent_exact(good, target.incident(), exit, sets);
        EXPECT_EQ(sets.surface_energy_eV[0], 0.0);
        EXPECT_EQ(sets.surface_energy_eV[3], 0.0);
        emergent_mean(good, target.incident(), target.state->physics.slab_runs, exit, sets);
        EXPECT_EQ(sets.half_energy_eV[2], 0.0);
    }
}

// Once the target's stopping is tabulated the passes need no data file: with
// the coefficient files out of reach from then on they give the energies of
// a run that can reach them.
TEST(EnergyLoss, PassesUseOnlyTheTabulatedStopping) {
    struct Results {
        IncidentPath incident;
        EmergentSets exact;
        EmergentSets mean;
    };
    const auto run_passes = [](bool files_out_of_reach) {
        EnergyLossFixture target;
        target.column(0, 79.0);
        target.column(1, 14.0);
        target.column(2, 8.0);
        target.slabs(10, 5.0, kOnlyFirst);
        target.slabs(40, 10.0, {0.0, 1.0 / 3.0, 2.0 / 3.0});
        EnergyLossRun run = target.prepare();
        EXPECT_EQ(target.state->physics.stopping.table.slots_in_use, 3);
        if (files_out_of_reach) {
            target.state->physics.stopping_setup.files =
                DataFileLocator({"/nonexistent-data-folder"});
        }
        const ExitGeometry exit{kSilicon28_amu, 10.0 * kDegree,
                                target.state->beam.scattering_angle_rad};
        auto results = std::make_unique<Results>();
        incident_pass(run, results->incident);
        emergent_exact(run, results->incident, exit, results->exact);
        emergent_mean(run, results->incident, target.state->physics.slab_runs, exit, results->mean);
        return results;
    };
    const auto reachable = run_passes(false);
    const auto out_of_reach = run_passes(true);
    EXPECT_EQ(out_of_reach->incident.energy_eV, reachable->incident.energy_eV);
    EXPECT_EQ(out_of_reach->exact.surface_energy_eV, reachable->exact.surface_energy_eV);
    EXPECT_EQ(out_of_reach->mean.half_energy_eV, reachable->mean.half_energy_eV);
    EXPECT_GT(out_of_reach->mean.surface_energy_eV[50], 0.0);
}

}  // namespace
}  // namespace sintrel
