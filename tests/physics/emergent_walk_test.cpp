#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/physics/energy_loss.h"
#include "engine/physics/energy_loss_step.h"
#include "engine/physics/kinematics.h"
#include "engine/physics/step_loss_bound.h"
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
// outgoing Lindhard-Scharff straggling (not in RBS mode), the cut-off tested
// on entering each run and after each step.
Surfaced walk_alone(const EnergyLossRun& run, const IncidentPath& in, const SlabRuns& runs,
                    const ExitGeometry& exit, int m) {
    const bool outgoing_straggling = run.mode != SpectrometerMode::Rbs;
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
            if (outgoing_straggling) {
                out.variance_lindhard_scharff_eV2 +=
                    step * straggling_increment(run.straggling, slab.composition, out.energy_eV)
                               .lindhard_scharff_eV2_cm2;
            }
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
// surface, the cut-off tested before each slab only, outgoing
// Lindhard-Scharff straggling in MEIS and SORIS mode.
Surfaced walk_alone_exact(const EnergyLossRun& run, const IncidentPath& in,
                          const ExitGeometry& exit, int m) {
    const bool outgoing_straggling =
        run.mode == SpectrometerMode::Meis || run.mode == SpectrometerMode::Soris;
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
        if (outgoing_straggling) {
            out.variance_lindhard_scharff_eV2 +=
                path * straggling_increment(run.straggling, slab.composition, out.energy_eV)
                           .lindhard_scharff_eV2_cm2;
        }
        const double stopping =
            tabulated_slab_stopping(run.bragg_stopping, run.stopping, run.stopping_setup,
                                    run.stopping_columns, run.slabs, s - 1, out.energy_eV * 0.001);
        out.energy_eV -= run.stopping_coefficient * 1e-15 * path * stopping;
    }
    return out;
}

// Both passes advance several boundaries' walks side by side (in RBS mode
// MEAN walks of one run also step together through the runs above); each
// must come out bit for bit as its walk alone, in targets whose slab count
// is not a multiple of the walks taken together, with runs shorter and
// longer than 20 slabs, with and without a cut-off part-way down (at the
// stopping table's bottom, or above it, where the walks stay inside the
// table as they are cut off; at 36 keV the first walk cut off belongs to a
// block that steps together in RBS mode and falls to the cut-off in the top
// run). After the first boundary that is cut off nothing deeper is written.
TEST(EmergentPasses, EveryBoundaryAsItsWalkAlone) {
    struct Floors {
        double table_keV;  // the cut-off the stopping table is built for
        double cutoff_keV;
    };
    for (const char* mode : {"MEIS", "RBS"})
        for (const bool exact : {false, true})
            for (const Floors floors : {Floors{1.0, 1.0}, Floors{60.0, 60.0}, Floors{1.0, 36.0}}) {
                const double cutoff_keV = floors.cutoff_keV;
                SCOPED_TRACE(std::string(mode) + (exact ? " EXACT" : " MEAN") + ", table from " +
                             std::to_string(floors.table_keV) + " keV, cut-off " +
                             std::to_string(cutoff_keV) + " keV");
                t::TestBeam beam{mode, 1.0, t::kProton_amu, 100.0, 0.0, 55.0, floors.table_keV};
                t::EnergyLossFixture target(beam);
                target.column(0, 14.0);
                target.column(1, 8.0);
                target.column(2, 79.0);
                target.slabs(24, 2.0, t::kSilicaSiO2);
                target.slabs(30, 2.0, t::kOnlyFirst);
                target.slabs(3, 0.5, kGoldInThirdColumn);
                target.slabs(50, 30.0, t::kOnlyFirst);
                EnergyLossRun run = target.prepare();
                run.cutoff_keV = cutoff_keV;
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
                    const Surfaced alone = exact ? walk_alone_exact(run, in, exit, m)
                                                 : walk_alone(run, in, runs, exit, m);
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
                EXPECT_EQ(
                    target.log.str(),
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

// A pass that serves one element's spectrum may leave out the walks of
// boundaries whose values that spectrum never reads. Whatever it leaves
// out, every value the spectrum reads (the first slab's and the element's
// slabs' SURFACE and HALF entries) and every log line must come out as in
// the pass that walks every boundary: with each stepping, with and without
// propagated spreads, in MEAN and EXACT, with no cut-off, with a cut-off
// deep below the element's slabs (the pass must still find and name the
// same boundary) and with the table's bottom above the run's cut-off (the
// deep walks step outside the table and print range warnings).
TEST(EmergentPasses, WalksLeftOutChangeNothingTheElementsSpectrumReads) {
    enum class Floor { far_below, cut_off_deep, table_bottom_above_cut_off };
    constexpr int kGold = 2;
    for (const bool exact : {false, true})
        for (const EnergyLossStepping stepping :
             {EnergyLossStepping::entrance, EnergyLossStepping::runge_kutta,
              EnergyLossStepping::taylor})
            for (const bool propagation : {false, true})
                for (const Floor floor :
                     {Floor::far_below, Floor::cut_off_deep, Floor::table_bottom_above_cut_off}) {
                    SCOPED_TRACE(std::string(exact ? "EXACT" : "MEAN") + ", stepping " +
                                 std::to_string(static_cast<int>(stepping)) +
                                 (propagation ? ", propagated" : "") + ", floor " +
                                 std::to_string(static_cast<int>(floor)));
                    const double cutoff_keV = floor == Floor::far_below ? 1.0 : 40.0;
                    // Each pass on a run of its own: the stopping table counts
                    // its range warnings (at most five a run).
                    struct Pass {
                        EmergentSets sets;
                        std::string log;
                        int walks = 0;
                        int slab_count = 0;
                        std::array<bool, kMaxSlabs> gold{};
                    };
                    auto pass = [&](std::optional<int> column) {
                        t::TestBeam beam{"MEIS", 1.0, t::kProton_amu, 100.0, 0.0, 55.0, cutoff_keV};
                        t::EnergyLossFixture target(beam);
                        target.column(0, 14.0);
                        target.column(1, 8.0);
                        target.column(kGold, 79.0);
                        target.slabs(2, 2.0, t::kSilicaSiO2);
                        target.slabs(30, 2.0, t::kOnlyFirst);
                        target.slabs(3, 0.5, kGoldInThirdColumn);
                        target.slabs(50, 30.0, t::kOnlyFirst);
                        target.state->options.stepping = stepping;
                        target.state->options.straggling_propagation = propagation;
                        EnergyLossRun run = target.prepare();
                        if (floor == Floor::table_bottom_above_cut_off) run.cutoff_keV = 0.01;
                        incident_pass(run, target.incident());
                        const IncidentPath& in = target.incident();
                        const SlabRuns& runs = target.state->physics.slab_runs;
                        const ExitGeometry exit{t::kGold197_amu, 55.0 * t::kDegree,
                                                target.state->beam.scattering_angle_rad};
                        target.log.str("");
                        Pass out;
                        out.walks = exact ? emergent_exact(run, in, exit, out.sets, column)
                                          : emergent_mean(run, in, runs, exit, out.sets, column);
                        out.log = target.log.str();
                        out.slab_count = target.state->slabs.slab_count;
                        for (int k = 0; k < out.slab_count; ++k) {
                            out.gold[k] = target.state->slabs.slabs[k].composition[kGold] != 0.0;
                        }
                        return out;
                    };
                    const Pass all = pass(std::nullopt);
                    const Pass gold = pass(kGold);
                    const EmergentSets& every = all.sets;
                    const EmergentSets& served = gold.sets;
                    const std::string& every_log = all.log;
                    const std::string& served_log = gold.log;
                    const int every_walks = all.walks;
                    const int served_walks = gold.walks;
                    const int n = all.slab_count;

                    EXPECT_EQ(served_log, every_log);
                    for (int slab = 1; slab <= n; ++slab) {
                        if (slab != 1 && !all.gold[slab - 1]) continue;
                        for (const int m : {slab - 1, slab}) {
                            EXPECT_EQ(served.surface_energy_eV[m], every.surface_energy_eV[m]) << m;
                            EXPECT_EQ(served.surface_variance_lindhard_scharff_eV2[m],
                                      every.surface_variance_lindhard_scharff_eV2[m])
                                << m;
                            EXPECT_EQ(served.surface_variance_bohr_eV2[m],
                                      every.surface_variance_bohr_eV2[m])
                                << m;
                        }
                        EXPECT_EQ(served.half_energy_eV[slab - 1], every.half_energy_eV[slab - 1]);
                        EXPECT_EQ(served.half_variance_lindhard_scharff_eV2[slab - 1],
                                  every.half_variance_lindhard_scharff_eV2[slab - 1]);
                        EXPECT_EQ(served.half_variance_bohr_eV2[slab - 1],
                                  every.half_variance_bohr_eV2[slab - 1]);
                    }
                    // The gold lies in slabs 33 to 35: the shallow silicon's
                    // walks are left out in every case.
                    EXPECT_LT(served_walks, every_walks - 20);
                    if (floor == Floor::far_below) {
                        EXPECT_EQ(every_log, "");
                        EXPECT_LT(served_walks, every_walks / 3);
                    }
                    if (floor == Floor::cut_off_deep && !exact) {
                        // The pass ends at a silicon boundary below the gold.
                        ASSERT_EQ(every_log.rfind(" Warning ECUT !!  Layer= ", 0), 0u);
                        EXPECT_GT(std::stoi(every_log.substr(25)), 40);
                    }
                    if (floor == Floor::table_bottom_above_cut_off) {
                        EXPECT_NE(every_log.find("Energy Region Over"), std::string::npos);
                    }
                }
}

// Every step from an entrance inside the table loses at least nothing and
// at most path x the composition's bound: over the whole table, for short
// and long paths (long ones take Taylor substeps), in each stepping.
TEST(StepLossRateBound, NoStepLosesMoreThanItsCompositionsBound) {
    t::TestBeam beam{"RBS", 2.0, t::kHelium4_amu, 2000.0, 0.0, 10.0, 10.0};
    t::EnergyLossFixture target(beam);
    target.column(0, 14.0);
    target.column(1, 8.0);
    target.column(kMaxColumns - 1, 79.0);
    target.slabs(1, 10.0, t::kSilicaSiO2);
    std::array<double, kMaxColumns> gold{};
    gold[kMaxColumns - 1] = 1.0;
    target.slabs(1, 10.0, gold);
    // A Taylor run works out every stepping's bound.
    target.state->options.stepping = EnergyLossStepping::taylor;
    EnergyLossRun run = target.prepare();
    const BraggStoppingTable& bragg = run.bragg_stopping;
    ASSERT_EQ(bragg.step_loss_rate_bound.size(), 2u);
    const StoppingTable& table = run.stopping.table;
    int steps = 0;
    for (const EnergyLossStepping stepping :
         {EnergyLossStepping::entrance, EnergyLossStepping::runge_kutta,
          EnergyLossStepping::taylor}) {
        run.stepping = stepping;
        for (int k = 1; k <= 2; ++k) {
            const StepLossRateBound& bound =
                bragg.step_loss_rate_bound[bragg.composition_of_slab[k - 1]];
            ASSERT_TRUE(std::isfinite(bound.for_stepping(stepping)));
            const double rate_eV_cm2 = bound.for_stepping(stepping) * 1e-15;
            for (double energy_keV = table.cutoff_keV * 1.0001; energy_keV < table.top_keV;
                 energy_keV *= 1.013) {
                const double energy_eV = energy_keV * 1000.0;
                for (const double first_order_loss : {1e-4, 0.01, 0.09, 0.3, 0.9}) {
                    const double stopping = path_stopping_eV_cm2(run, k, energy_eV);
                    const double path = first_order_loss * energy_eV / stopping;
                    const double loss = step_energy_loss_eV(run, k, path, energy_eV);
                    ++steps;
                    EXPECT_GE(loss, 0.0) << energy_keV << " keV";
                    EXPECT_LE(loss, path * rate_eV_cm2) << energy_keV << " keV";
                }
            }
        }
    }
    EXPECT_GT(steps, 1000);
    EXPECT_EQ(target.log.str(), "");
}

// The bound of a row: its largest value for start-energy and Runge-Kutta
// steps; for Taylor steps at least that, and none (infinite) where a value
// is negative or the stopping drops to 0 beside non-zero values.
TEST(StepLossRateBound, RowsWithoutABound) {
    std::array<double, kStoppingGridIntervals + 1> row{};
    for (int i = 0; i <= kStoppingGridIntervals; ++i) row[i] = 50.0 + 10.0 * std::sin(i * 0.01);
    const double largest = *std::max_element(row.begin(), row.end());
    const StepLossRateBound smooth = step_loss_rate_bound(row, 100.0, EnergyLossStepping::taylor);
    EXPECT_EQ(smooth.start_or_runge_kutta, largest);
    EXPECT_GE(smooth.taylor, largest);
    EXPECT_LT(smooth.taylor, 1.1 * largest);

    std::array<double, kStoppingGridIntervals + 1> empty{};
    EXPECT_EQ(step_loss_rate_bound(empty, 100.0, EnergyLossStepping::taylor).taylor, 0.0);

    auto negative = row;
    negative[500] = -1.0;
    EXPECT_TRUE(std::isinf(
        step_loss_rate_bound(negative, 100.0, EnergyLossStepping::taylor).start_or_runge_kutta));
    EXPECT_TRUE(
        std::isinf(step_loss_rate_bound(negative, 100.0, EnergyLossStepping::taylor).taylor));

    auto gap = row;
    gap[500] = 0.0;
    EXPECT_EQ(step_loss_rate_bound(gap, 100.0, EnergyLossStepping::taylor).start_or_runge_kutta,
              largest);
    EXPECT_TRUE(std::isinf(step_loss_rate_bound(gap, 100.0, EnergyLossStepping::taylor).taylor));
}

}  // namespace
}  // namespace sintrel
