#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/physics/energy_loss.h"
#include "engine/physics/kinematics.h"
#include "tests/physics/energy_loss_fixture.h"

namespace sintrel {
namespace {

namespace t = sintrel::testing;

constexpr std::array<double, kMaxColumns> kGoldInThirdColumn{0.0, 0.0, 1.0};

struct Surfaced {
    double energy_eV = 0.0;
    double variance_lindhard_scharff_eV2 = 0.0;
    bool cut_off = false;
};

// The MEAN walk of boundary m written out plainly, one boundary at a time:
// runs from the scattering run up to the surface, at most 20 steps a run,
// outgoing Lindhard-Scharff straggling, the cut-off tested on entering each
// run and after each step.
Surfaced walk_alone(const EnergyLossRun& run, const IncidentPath& in, const SlabRuns& runs,
                    const ExitGeometry& exit, int m) {
    const double k =
        kinematic_factor(run.beam.m1_amu, exit.isotope_mass_amu, exit.scattering_angle_rad);
    const double cos_out = std::cos(exit.emergent_angle_rad);
    const double cutoff_eV = run.cutoff_keV * 1000.0;
    Surfaced out{k * in.energy_eV[m], k * k * in.variance_lindhard_scharff_eV2[m]};
    const int scattering_run = runs.run_of_slab[m - 1];
    for (int r = scattering_run; r >= 1; --r) {
        if (out.energy_eV <= cutoff_eV)
            return Surfaced{0.0, out.variance_lindhard_scharff_eV2, true};
        const int last = runs.last_slab_of_run[r - 1];
        const int first = r > 1 ? runs.last_slab_of_run[r - 2] + 1 : 1;
        const int crossed = r == scattering_run ? runs.position_in_run[m - 1] : last - first + 1;
        const int steps = std::min(crossed, kMaxStepsPerRun);
        const Slab& slab = run.slabs.slabs[last - 1];
        const double step = slab.thickness_atoms_cm2 * crossed / steps / cos_out;
        for (int i = 0; i < steps; ++i) {
            out.variance_lindhard_scharff_eV2 +=
                step * straggling_increment(run.straggling, slab.composition, out.energy_eV)
                           .lindhard_scharff_eV2_cm2;
            const double stopping = tabulated_slab_stopping(
                run.bragg_stopping, run.stopping, run.stopping_setup, run.stopping_columns,
                run.slabs, last - 1, out.energy_eV * 0.001);
            out.energy_eV -= run.stopping_coefficient * 1e-15 * step * stopping;
            if (out.energy_eV <= cutoff_eV) {
                return Surfaced{0.0, out.variance_lindhard_scharff_eV2, true};
            }
        }
    }
    return out;
}

// The EXACT walk of boundary m written out plainly: slab by slab up to the
// surface, the cut-off tested before each slab only.
Surfaced walk_alone_exact(const EnergyLossRun& run, const IncidentPath& in,
                          const ExitGeometry& exit, int m) {
    const double k =
        kinematic_factor(run.beam.m1_amu, exit.isotope_mass_amu, exit.scattering_angle_rad);
    const double cos_out = std::cos(exit.emergent_angle_rad);
    Surfaced out{k * in.energy_eV[m], k * k * in.variance_lindhard_scharff_eV2[m]};
    for (int s = m; s >= 1; --s) {
        if (out.energy_eV <= run.cutoff_keV * 1000.0) {
            return Surfaced{0.0, out.variance_lindhard_scharff_eV2, true};
        }
        const Slab& slab = run.slabs.slabs[s - 1];
        const double path = slab.thickness_atoms_cm2 / cos_out;
        out.variance_lindhard_scharff_eV2 +=
            path * straggling_increment(run.straggling, slab.composition, out.energy_eV)
                       .lindhard_scharff_eV2_cm2;
        const double stopping =
            tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                    run.stopping_columns, run.slabs, s - 1, out.energy_eV * 0.001);
        out.energy_eV -= run.stopping_coefficient * 1e-15 * path * stopping;
    }
    return out;
}

// Both passes advance several boundaries' walks side by side; each must
// come out bit for bit as its walk alone, in targets whose slab count is
// not a multiple of the walks taken together, with runs shorter and longer
// than 20 slabs, with and without a cut-off part-way down. After the first
// boundary that is cut off nothing deeper is written.
TEST(EmergentPasses, EveryBoundaryAsItsWalkAlone) {
    for (const bool exact : {false, true})
        for (const double cutoff_keV : {1.0, 60.0}) {
            SCOPED_TRACE(std::string(exact ? "EXACT" : "MEAN") + ", cut-off " +
                         std::to_string(cutoff_keV) + " keV");
            t::TestBeam beam{"MEIS", 1.0, t::kProton_amu, 100.0, 0.0, 55.0, cutoff_keV};
            t::EnergyLossFixture target(beam);
            target.column(0, 14.0);
            target.column(1, 8.0);
            target.column(2, 79.0);
            target.slabs(2, 2.0, t::kSilicaSiO2);
            target.slabs(30, 2.0, t::kOnlyFirst);
            target.slabs(3, 0.5, kGoldInThirdColumn);
            target.slabs(50, 30.0, t::kOnlyFirst);
            EnergyLossRun run = target.prepare();
            const IncidentPath& in = target.incident();
            incident_pass(run, target.incident());
            target.log.str("");
            const SlabRuns& runs = target.state->physics.slab_runs;
            const ExitGeometry exit{t::kSilicon28_amu, 55.0 * t::kDegree,
                                    target.state->beam.scattering_angle_rad};
            EmergentSets sets;
            if (exact) {
                emergent_exact(run, in, exit, sets);
            } else {
                emergent_mean(run, in, runs, exit, sets);
            }

            const int n = target.state->slabs.slab_count;
            int first_cut = 0;
            for (int m = 1; m <= n && first_cut == 0; ++m) {
                const Surfaced alone =
                    exact ? walk_alone_exact(run, in, exit, m) : walk_alone(run, in, runs, exit, m);
                EXPECT_EQ(sets.surface_variance_lindhard_scharff_eV2[m],
                          alone.variance_lindhard_scharff_eV2)
                    << "boundary " << m;
                if (alone.cut_off) {
                    first_cut = m;
                    EXPECT_EQ(sets.surface_energy_eV[m], 0.0) << "boundary " << m;
                    break;
                }
                EXPECT_EQ(sets.surface_energy_eV[m], alone.energy_eV) << "boundary " << m;
                EXPECT_GT(sets.half_energy_eV[m - 1], 0.0) << "slab " << m;
            }
            if (cutoff_keV < 10.0) {
                EXPECT_EQ(first_cut, 0);
                EXPECT_EQ(target.log.str(), "");
                continue;
            }
            ASSERT_GT(first_cut, 3);
            ASSERT_LT(first_cut, n);
            for (int m = first_cut + 1; m <= n; ++m) {
                EXPECT_EQ(sets.surface_energy_eV[m], 0.0) << m;
                EXPECT_EQ(sets.surface_variance_lindhard_scharff_eV2[m], 0.0) << m;
                EXPECT_EQ(sets.half_energy_eV[m - 1], 0.0) << m;
            }
            // MEAN names the boundary cut off; EXACT ends silently.
            EXPECT_EQ(target.log.str(),
                      exact ? "" : " Warning ECUT !!  Layer= " + std::to_string(first_cut) + "\n");
        }
}

// EXACT tests the cut-off before each slab only: a walk that falls below it
// inside the last slab still reaches the surface. MEAN tests after each step
// too and ends the pass there.
TEST(EmergentPasses, ExactTestsTheCutOffOnlyBeforeEachSlab) {
    t::TestBeam beam{"MEIS", 1.0, t::kProton_amu, 100.0, 0.0, 55.0, 1.0};
    t::EnergyLossFixture target(beam);
    target.column(0, 14.0);
    target.slabs(1, 300.0, t::kOnlyFirst);
    target.slabs(20, 2.0, t::kOnlyFirst);
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const IncidentPath& in = target.incident();
    const ExitGeometry exit{t::kSilicon28_amu, 55.0 * t::kDegree,
                            target.state->beam.scattering_angle_rad};
    const Surfaced through_first_slab = walk_alone_exact(run, in, exit, 1);
    const double k =
        kinematic_factor(run.beam.m1_amu, exit.isotope_mass_amu, exit.scattering_angle_rad);
    // A cut-off halfway through the energy lost in slab 1 on the way out.
    run.cutoff_keV = 0.5 * (k * in.energy_eV[1] + through_first_slab.energy_eV) / 1000.0;
    ASSERT_LT(through_first_slab.energy_eV, run.cutoff_keV * 1000.0);

    EmergentSets exact;
    emergent_exact(run, in, exit, exact);
    EXPECT_EQ(exact.surface_energy_eV[1], through_first_slab.energy_eV);
    EXPECT_EQ(target.log.str(), "");

    EmergentSets mean;
    emergent_mean(run, in, target.state->physics.slab_runs, exit, mean);
    EXPECT_EQ(mean.surface_energy_eV[1], 0.0);
    EXPECT_EQ(target.log.str(), " Warning ECUT !!  Layer= 1\n");
}

}  // namespace
}  // namespace sintrel
