#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/energy_loss.h"
#include "engine/physics/kinematics.h"
#include "tests/physics/energy_loss_fixture.h"

// Runge-Kutta energy-loss steps and the propagation of an energy spread
// with the stopping, checked against integrations written here from the
// stopping table's values.

namespace sintrel {
namespace {

using testing::EnergyLossFixture;
using testing::kDegree;
using testing::kProton_amu;
using testing::kSilicon28_amu;
using testing::TestBeam;

constexpr double kPi = 3.14159265358979323846;
// e^2 = 1.439968e-7 eV cm, so 4 pi e^4 in eV^2 cm2.
const double kFourPiE4 = 4.0 * kPi * 1.439968e-7 * 1.439968e-7;

// 1.5 MeV protons at normal incidence on thick silicon, detector at 165
// degrees (exit 15 degrees from the normal).
TestBeam protons_on_silicon(const char* mode = "RBS") {
    TestBeam beam;
    beam.mode = mode;
    beam.z1 = 1.0;
    beam.m1_amu = kProton_amu;
    beam.energy_keV = 1500.0;
    beam.incident_deg = 0.0;
    beam.emergent_deg = 15.0;
    beam.cutoff_keV = 10.0;
    return beam;
}

struct Walked {
    IncidentPath incident;
    EmergentSets sets;
    double kinematic_factor = 0.0;
};

// A silicon target of `count` slabs of thickness_1e15, walked in and out
// with the given choices.
void walk_silicon(EnergyLossFixture& target, int count, double thickness_1e15, bool exact,
                  EnergyLossStepping stepping, bool propagation, Walked& out,
                  double straggling_coefficient = 1.0) {
    target.column(0, 14.0, 1.0, straggling_coefficient);
    target.slabs(count, thickness_1e15, {1.0});
    target.state->options.stepping = stepping;
    target.state->options.straggling_propagation = propagation;
    EnergyLossRun run = target.prepare();
    incident_pass(run, out.incident);
    const double theta = target.state->beam.scattering_angle_rad;
    const ExitGeometry exit{kSilicon28_amu, target.state->beam.emergent_angle_rad, theta};
    if (exact) {
        emergent_exact(run, out.incident, exit, out.sets);
    } else {
        emergent_mean(run, out.incident, target.state->physics.slab_runs, exit, out.sets);
    }
    out.kinematic_factor = kinematic_factor(kProton_amu, kSilicon28_amu, theta);
}

// Thick-target backscattering yield of the ions leaving with energies in
// [low_eV, high_eV]: the integral over depth (atoms/cm2 of path) of a
// Rutherford-like cross section 1 / E_in^2, over the depths whose emergent
// energy falls in the window, taken linear between slab boundaries.
double window_yield(const Walked& w, int count, double thickness_atoms_cm2, double low_eV,
                    double high_eV) {
    double yield = 0.0;
    for (int k = 1; k <= count; ++k) {
        const double top_eV = w.sets.surface_energy_eV[k - 1];
        const double bottom_eV = w.sets.surface_energy_eV[k];
        if (!(bottom_eV > 0.0) || !(w.incident.energy_eV[k] > 0.0)) break;
        const double from_eV = std::max(low_eV, bottom_eV);
        const double to_eV = std::min(high_eV, top_eV);
        if (!(to_eV > from_eV)) continue;
        const double share = (to_eV - from_eV) / (top_eV - bottom_eV);
        const double centre = (top_eV - 0.5 * (from_eV + to_eV)) / (top_eV - bottom_eV);
        const double incident_eV = w.incident.energy_eV[k - 1] +
                                   centre * (w.incident.energy_eV[k] - w.incident.energy_eV[k - 1]);
        yield += share * thickness_atoms_cm2 / (incident_eV * incident_eV);
    }
    return yield;
}

// The accurate steppings, each with the word that asks for it.
struct AccurateStepping {
    const char* word;
    EnergyLossStepping stepping;
};
constexpr AccurateStepping kAccurateSteppings[] = {
    {"RK4", EnergyLossStepping::runge_kutta},
    {"TAYLOR4", EnergyLossStepping::taylor},
};

// 1.5 MeV H on 80000E15 Si/cm2 in 100 slabs, 165 degrees,
// yield of 400 to 700 keV. Start-energy steps through MEAN's runs of five
// slabs put the emergent energies too high; Runge-Kutta and Taylor steps of
// the same structure give the yield of a ten times finer division (walked
// slab by slab, which converges to 0.05% with any stepping) within 0.2%.
TEST(AccurateEnergyLossSteps, ThickSiliconYieldMatchesTenTimesFinerSteps) {
    constexpr double kLow_eV = 400e3;
    constexpr double kHigh_eV = 700e3;
    auto yield_of = [&](int count, double thickness_1e15, bool exact, EnergyLossStepping s) {
        EnergyLossFixture target(protons_on_silicon());
        Walked walked;
        walk_silicon(target, count, thickness_1e15, exact, s, false, walked);
        // The window lies inside the target: some boundary leaves below it.
        double lowest_eV = walked.sets.surface_energy_eV[0];
        for (int m = 1; m <= count && walked.sets.surface_energy_eV[m] > 0.0; ++m) {
            lowest_eV = walked.sets.surface_energy_eV[m];
        }
        EXPECT_LT(lowest_eV, kLow_eV);
        return window_yield(walked, count, thickness_1e15 * 1e15, kLow_eV, kHigh_eV);
    };
    const double reference = yield_of(1000, 80.0, true, EnergyLossStepping::entrance);
    const double reference_rk4 = yield_of(1000, 80.0, true, EnergyLossStepping::runge_kutta);
    EXPECT_NEAR(reference_rk4 / reference, 1.0, 1e-3);
    const double start_energy = yield_of(100, 800.0, false, EnergyLossStepping::entrance);
    std::printf("yield / reference: start-energy MEAN %.5f\n", start_energy / reference_rk4);
    EXPECT_GT(std::abs(start_energy / reference_rk4 - 1.0), 0.01);

    for (const AccurateStepping& c : kAccurateSteppings) {
        const double fine = yield_of(1000, 80.0, true, c.stepping);
        const double mean = yield_of(100, 800.0, false, c.stepping);
        const double exact = yield_of(100, 800.0, true, c.stepping);
        std::printf("yield / reference: %s MEAN %.5f, %s EXACT %.5f, %s fine %.5f\n", c.word,
                    mean / reference_rk4, c.word, exact / reference_rk4, c.word,
                    fine / reference_rk4);
        EXPECT_NEAR(fine / reference_rk4, 1.0, 1e-3) << c.word;
        EXPECT_NEAR(mean / reference_rk4, 1.0, 0.002) << c.word;
        EXPECT_NEAR(exact / reference_rk4, 1.0, 0.002) << c.word;
    }
}

// One thick slab crossed in one step: the loss against a midpoint
// integration of the table's stopping in 20000 small steps, from 1.5 MeV
// (first-order losses of about 15% and 30% of the energy, more than one
// Taylor series may take) and from 400 keV (towards the stopping maximum of
// protons in silicon).
TEST(AccurateEnergyLossSteps, OneThickStepAgainstFineIntegration) {
    struct Case {
        double energy_keV;
        double thickness_1e15;
    };
    for (const Case& c : {Case{1500.0, 30000.0}, Case{400.0, 3000.0}, Case{1500.0, 60000.0}}) {
        TestBeam beam = protons_on_silicon();
        beam.energy_keV = c.energy_keV;
        constexpr int kSteps = 20000;
        const double entrance_eV = c.energy_keV * 1e3;
        double fine_loss_eV = 0.0;
        double start_loss_eV = 0.0;
        {
            EnergyLossFixture target(beam);
            Walked walked;
            walk_silicon(target, 1, c.thickness_1e15, false, EnergyLossStepping::entrance, false,
                         walked);
            const double h_1e15 = c.thickness_1e15 / kSteps;
            double energy_eV = entrance_eV;
            for (int i = 0; i < kSteps; ++i) {
                const double half_eV = energy_eV - 0.5 * h_1e15 * target.stopping(energy_eV, 14.0);
                energy_eV -= h_1e15 * target.stopping(half_eV, 14.0);
            }
            fine_loss_eV = entrance_eV - energy_eV;
            start_loss_eV = entrance_eV - walked.incident.energy_eV[1];
        }
        // The start-energy step misses by several percent here.
        EXPECT_GT(std::abs(start_loss_eV - fine_loss_eV), 0.02 * fine_loss_eV) << c.energy_keV;
        for (const AccurateStepping& s : kAccurateSteppings) {
            EnergyLossFixture target(beam);
            Walked walked;
            walk_silicon(target, 1, c.thickness_1e15, false, s.stepping, false, walked);
            const double loss_eV = entrance_eV - walked.incident.energy_eV[1];
            std::printf("%.0f keV, %.0fE15/cm2: %s loss / fine integration %.6f\n", c.energy_keV,
                        c.thickness_1e15, s.word, loss_eV / fine_loss_eV);
            EXPECT_NEAR(loss_eV, fine_loss_eV, 1e-3 * fine_loss_eV) << s.word << c.energy_keV;
        }
    }
}

// A slab the ion cannot cross: the step ends at or below the cut-off, the
// pass warns of it, and no stopping below the bottom of the table is asked
// for (that would print a range warning).
TEST(AccurateEnergyLossSteps, StepThroughTheCutoffEndsBelowIt) {
    for (const AccurateStepping& s : kAccurateSteppings) {
        for (const double thickness_1e15 : {200000.0, 1e6}) {
            EnergyLossFixture target(protons_on_silicon());
            target.column(0, 14.0);
            target.slabs(2, thickness_1e15, {1.0});
            target.state->options.stepping = s.stepping;
            EnergyLossRun run = target.prepare();
            IncidentPath& in = target.incident();
            incident_pass(run, in);
            const double cutoff_eV = 10e3;
            EXPECT_LE(in.energy_eV[1], cutoff_eV) << s.word << thickness_1e15;
            EXPECT_FALSE(std::isnan(in.energy_eV[1])) << s.word;
            EXPECT_NE(target.log.str().find("ECUT"), std::string::npos) << s.word;
            EXPECT_EQ(target.log.str().find("Energy Region Over"), std::string::npos)
                << s.word << target.log.str();
        }
    }
}

// Independent integration of the mean energy and the Bohr variance along a
// path through silicon: dE/dx = -S(E), dV/dx = omega_B^2 - 2 (dS/dE) V,
// with S from the stopping table and dS/dE by central differences; midpoint
// steps of at most 1E15 atoms/cm2.
struct SpreadIntegrator {
    EnergyLossFixture& target;
    double omega2_eV2_cm2 = 0.0;  // Bohr straggling per atom/cm2

    double stopping_eV_cm2(double energy_eV) const {
        return 1e-15 * target.stopping(energy_eV, 14.0);
    }
    double stopping_slope_cm2(double energy_eV) const {
        const double d_eV = 1e-3 * energy_eV;
        return (stopping_eV_cm2(energy_eV + d_eV) - stopping_eV_cm2(energy_eV - d_eV)) /
               (2.0 * d_eV);
    }
    void cross(double path_atoms_cm2, double& energy_eV, double& variance_eV2) const {
        const int steps = static_cast<int>(std::ceil(path_atoms_cm2 / 1e15));
        const double h = path_atoms_cm2 / steps;
        for (int i = 0; i < steps; ++i) {
            const double mid_eV = energy_eV - 0.5 * h * stopping_eV_cm2(energy_eV);
            const double mid_var =
                variance_eV2 +
                0.5 * h * (omega2_eV2_cm2 - 2.0 * stopping_slope_cm2(energy_eV) * variance_eV2);
            energy_eV -= h * stopping_eV_cm2(mid_eV);
            variance_eV2 += h * (omega2_eV2_cm2 - 2.0 * stopping_slope_cm2(mid_eV) * mid_var);
        }
    }
};

// With propagation the Bohr variance follows the integration into the
// target and out again after scattering (K^2 times the incident variance
// at the scattering depth, then the exit path), in both walks and with
// either accurate stepping, within 1%; without it the deep widths come out
// much narrower.
TEST(StragglingPropagation, BohrVarianceFollowsIndependentIntegration) {
    constexpr int kSlabs = 100;
    constexpr double kThickness_1e15 = 500.0;
    const double omega2 = kFourPiE4 * 14.0;
    for (const AccurateStepping& stepping : kAccurateSteppings) {
        for (const bool exact : {true, false}) {
            EnergyLossFixture target(protons_on_silicon());
            Walked walked;
            walk_silicon(target, kSlabs, kThickness_1e15, exact, stepping.stepping, true, walked);
            EnergyLossFixture plain_target(protons_on_silicon());
            Walked plain;
            walk_silicon(plain_target, kSlabs, kThickness_1e15, exact, stepping.stepping, false,
                         plain);

            const SpreadIntegrator integrator{target, omega2};
            const double cos_out = std::cos(15.0 * kDegree);
            double energy_eV = 1500e3;
            double variance_eV2 = 0.0;
            for (int m = 1; m <= kSlabs; ++m) {
                integrator.cross(kThickness_1e15 * 1e15, energy_eV, variance_eV2);
                if (m % 20 != 0) continue;
                EXPECT_NEAR(walked.incident.variance_bohr_eV2[m], variance_eV2, 0.01 * variance_eV2)
                    << stepping.word << m;
                double out_eV = walked.kinematic_factor * energy_eV;
                double out_var = walked.kinematic_factor * walked.kinematic_factor * variance_eV2;
                integrator.cross(m * kThickness_1e15 * 1e15 / cos_out, out_eV, out_var);
                const char* walk = exact ? "EXACT" : "MEAN";
                EXPECT_NEAR(walked.sets.surface_energy_eV[m], out_eV, 1e-3 * out_eV)
                    << stepping.word << walk << m;
                EXPECT_NEAR(walked.sets.surface_variance_bohr_eV2[m], out_var, 0.01 * out_var)
                    << stepping.word << " " << walk << " " << m;
                if (m == 80) {
                    std::printf("%s %s slab 80: Bohr width %.2f keV propagated, %.2f keV without\n",
                                stepping.word, walk,
                                std::sqrt(walked.sets.surface_variance_bohr_eV2[m]) / 1e3,
                                std::sqrt(plain.sets.surface_variance_bohr_eV2[m]) / 1e3);
                    EXPECT_LT(plain.sets.surface_variance_bohr_eV2[m], 0.8 * out_var);
                }
            }
        }
    }
}

// Without new straggling a spread scales as the stopping:
// Omega_out / Omega_in = S(E_out) / S(E_in). Into the target: a first
// silicon slab that straggles, then 80 slabs of a column whose straggling
// coefficient is 0. Out of it: in RBS the MEAN walk adds no
// Lindhard-Scharff straggling, so K^2 Var_in(m) is only carried to the
// surface. Without propagation both spreads stay as they were. With either
// accurate stepping.
TEST(StragglingPropagation, SpreadWithoutNewStragglingScalesAsTheStopping) {
    for (const AccurateStepping& stepping : kAccurateSteppings) {
        for (const bool propagation : {true, false}) {
            EnergyLossFixture target(protons_on_silicon());
            target.column(0, 14.0, 1.0, 1.0);
            target.column(1, 14.0, 1.0, 0.0);
            target.slabs(1, 500.0, {1.0});
            target.slabs(80, 500.0, {0.0, 1.0});
            target.state->options.stepping = stepping.stepping;
            target.state->options.straggling_propagation = propagation;
            EnergyLossRun run = target.prepare();
            IncidentPath& in = target.incident();
            incident_pass(run, in);
            const double theta = target.state->beam.scattering_angle_rad;
            EmergentSets sets;
            emergent_mean(run, in, target.state->physics.slab_runs,
                          {kSilicon28_amu, 15.0 * kDegree, theta}, sets);
            const double k = kinematic_factor(kProton_amu, kSilicon28_amu, theta);
            const double first_eV = in.energy_eV[1];
            ASSERT_GT(in.variance_bohr_eV2[1], 0.0);
            for (const int m : {2, 40, 81}) {
                const double ratio =
                    target.stopping(in.energy_eV[m], 14.0) / target.stopping(first_eV, 14.0);
                const double factor = propagation ? ratio * ratio : 1.0;
                EXPECT_NEAR(in.variance_bohr_eV2[m], in.variance_bohr_eV2[1] * factor,
                            1e-9 * in.variance_bohr_eV2[1] * factor)
                    << stepping.word << propagation << " " << m;
                EXPECT_NEAR(in.variance_lindhard_scharff_eV2[m],
                            in.variance_lindhard_scharff_eV2[1] * factor,
                            1e-9 * in.variance_lindhard_scharff_eV2[1] * factor)
                    << stepping.word << propagation << " " << m;
                if (propagation && m == 81) {
                    EXPECT_GT(ratio, 1.05);  // the spread does widen
                }

                const double exit_ratio = target.stopping(sets.surface_energy_eV[m], 14.0) /
                                          target.stopping(k * in.energy_eV[m], 14.0);
                const double exit_factor = propagation ? exit_ratio * exit_ratio : 1.0;
                const double carried = k * k * in.variance_lindhard_scharff_eV2[m] * exit_factor;
                EXPECT_NEAR(sets.surface_variance_lindhard_scharff_eV2[m], carried, 1e-9 * carried)
                    << stepping.word << propagation << " " << m;
            }
        }
    }
}

// Runge-Kutta steps and propagation keep the HALF entries' relation to the
// SURFACE ones: HALF energies and (with propagation) variances lie between
// those of the slab's two boundaries, and the first slab's HALF energy is
// exactly the mean of K E0 and the SURFACE energy of boundary 1.
TEST(StragglingPropagation, HalfEntriesLieBetweenTheBoundaries) {
    EnergyLossFixture target(protons_on_silicon("MEIS"));
    Walked walked;
    walk_silicon(target, 100, 500.0, false, EnergyLossStepping::runge_kutta, true, walked);
    const EmergentSets& s = walked.sets;
    EXPECT_DOUBLE_EQ(s.half_energy_eV[0], 0.5 * (s.surface_energy_eV[0] + s.surface_energy_eV[1]));
    for (int m = 1; m <= 100; ++m) {
        EXPECT_LT(s.half_energy_eV[m - 1], s.surface_energy_eV[m - 1]) << m;
        EXPECT_GT(s.half_energy_eV[m - 1], s.surface_energy_eV[m]) << m;
        EXPECT_GT(s.half_variance_bohr_eV2[m - 1], s.surface_variance_bohr_eV2[m - 1]) << m;
        EXPECT_LT(s.half_variance_bohr_eV2[m - 1], s.surface_variance_bohr_eV2[m]) << m;
        EXPECT_GT(s.half_variance_lindhard_scharff_eV2[m - 1],
                  s.surface_variance_lindhard_scharff_eV2[m - 1])
            << m;
    }
}

}  // namespace
}  // namespace sintrel
