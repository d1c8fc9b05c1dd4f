#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/energy_loss.h"
#include "engine/physics/kinematics.h"
#include "engine/physics/straggling.h"
#include "tests/physics/energy_loss_fixture.h"

namespace sintrel {
namespace {

using testing::EnergyLossFixture;
using testing::kDegree;
using testing::kGold197_amu;
using testing::kHelium4_amu;
using testing::kProton_amu;
using testing::kSilicon28_amu;
using testing::TestBeam;

constexpr double kPi = 3.14159265358979323846;
// e^2 = 1.439968e-7 eV cm, so 4 pi e^4 in eV^2 cm2.
const double kFourPiE4 = 4.0 * kPi * 1.439968e-7 * 1.439968e-7;

// (v / v0)^2 from E = m v^2 / 2 with CODATA values: eV in erg, the atomic
// mass unit in g and the Bohr velocity in cm/s.
double velocity_ratio_squared(double energy_eV, double mass_amu) {
    const double v2 = 2.0 * energy_eV * 1.602176634e-12 / (mass_amu * 1.66053906660e-24);
    const double v0 = 2.18769126364e8;
    return v2 / (v0 * v0);
}

// Bohr's variance does not depend on the energy; Lindhard and Scharff's is
// Bohr's times 0.5 (1.36 y^0.5 - 0.016 y^1.5), y = (v/v0)^2 / Z2, up to
// y = 3 and Bohr's beyond. A 2 MeV proton in silicon is fast (y near 6),
// 100 keV helium in gold slow (y near 0.013).
TEST(StragglingIncrement, BohrAndLindhardScharffPerAtom) {
    StragglingTarget target;
    target.z1 = 2.0;
    target.m1_amu = kHelium4_amu;
    target.z2 = {79.0, 14.0};
    target.coefficient = {1.0, 0.5};

    const StragglingIncrement gold = straggling_increment(target, {1.0}, 100e3);
    EXPECT_NEAR(gold.bohr_eV2_cm2, kFourPiE4 * 4.0 * 79.0, 1e-4 * gold.bohr_eV2_cm2);
    const double y = velocity_ratio_squared(100e3, kHelium4_amu) / 79.0;
    EXPECT_NEAR(y, 0.01276, 1e-4);
    const double factor = 0.5 * (1.36 * std::sqrt(y) - 0.016 * y * std::sqrt(y));
    EXPECT_NEAR(gold.lindhard_scharff_eV2_cm2 / gold.bohr_eV2_cm2, factor, 1e-3 * factor);

    // A mixture sums fraction x coefficient x Z2; fractions at or below 1E-5 are left out.
    const StragglingIncrement mixture = straggling_increment(target, {0.25, 0.75}, 100e3);
    EXPECT_NEAR(mixture.bohr_eV2_cm2, kFourPiE4 * 4.0 * (0.25 * 79.0 + 0.75 * 0.5 * 14.0),
                1e-4 * mixture.bohr_eV2_cm2);
    const StragglingIncrement trace = straggling_increment(target, {1.0, 1e-5}, 100e3);
    EXPECT_EQ(trace.bohr_eV2_cm2, gold.bohr_eV2_cm2);

    StragglingTarget protons = target;
    protons.z1 = 1.0;
    protons.m1_amu = kProton_amu;
    EXPECT_GT(velocity_ratio_squared(2e6, kProton_amu) / 14.0, 3.0);
    const StragglingIncrement fast = straggling_increment(protons, {0.0, 1.0}, 2e6);
    EXPECT_EQ(fast.lindhard_scharff_eV2_cm2, fast.bohr_eV2_cm2);
    EXPECT_NEAR(fast.bohr_eV2_cm2, kFourPiE4 * 0.5 * 14.0, 1e-4 * fast.bohr_eV2_cm2);
}

// The incident Bohr variance of a layer of N t atoms/cm2 entered at theta1
// is 4 pi e^4 Z1^2 sum(c Z2 h) N t / cos(theta1); on the way out of the
// scattering depth the SURFACE Bohr variance is that variance times
// K^2 + cos(theta1) / cos(theta2), the incident spread carried through the
// collision plus Bohr straggling along the exit path.
TEST(Straggling, BohrVarianceFollowsTheClosedFormulaInAndOut) {
    TestBeam beam;
    beam.incident_deg = 20.0;
    beam.emergent_deg = 30.0;
    EnergyLossFixture target(beam);
    target.column(0, 14.0, 1.0, 1.0);
    target.column(1, 8.0, 1.0, 0.5);
    target.slabs(300, 10.0, {1.0 / 3.0, 2.0 / 3.0});
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const double cos_in = std::cos(20.0 * kDegree);
    const double cos_out = std::cos(30.0 * kDegree);
    const double per_atom = kFourPiE4 * 4.0 * (14.0 / 3.0 + 0.5 * 8.0 * 2.0 / 3.0);
    const double theta = target.state->beam.scattering_angle_rad;
    const double k = kinematic_factor(kHelium4_amu, kSilicon28_amu, theta);
    EmergentSets sets;
    emergent_mean(run, target.incident(), target.state->physics.slab_runs,
                  {kSilicon28_amu, 30.0 * kDegree, theta}, sets);
    for (const int m : {1, 150, 300}) {
        const double incident = per_atom * m * 10e15 / cos_in;
        EXPECT_NEAR(target.incident().variance_bohr_eV2[m], incident, 1e-4 * incident) << m;
        const double surface = incident * (k * k + cos_in / cos_out);
        EXPECT_NEAR(sets.surface_variance_bohr_eV2[m], surface, 1e-4 * surface) << m;
    }
    // A 2 MeV helium ion in silicon is slow by the Lindhard-Scharff
    // criterion, so its corrected variance stays below Bohr's.
    EXPECT_LT(target.incident().variance_lindhard_scharff_eV2[300],
              target.incident().variance_bohr_eV2[300]);
}

// With straggling coefficients 0 no pass gives any variance, in a mode that
// adds outgoing straggling.
TEST(Straggling, ZeroCoefficientsGiveZeroVariances) {
    TestBeam beam{"MEIS", 1.0, kProton_amu, 100.0, 0.0, 55.0, 1.0};
    EnergyLossFixture target(beam);
    target.column(0, 14.0, 1.0, 0.0);
    target.column(1, 8.0, 1.0, 0.0);
    target.slabs(30, 1.35, {1.0 / 3.0, 2.0 / 3.0});
    target.slabs(100, 1.1, {1.0});
    EnergyLossRun run = target.prepare();
    incident_pass(run, target.incident());
    const ExitGeometry exit{kSilicon28_amu, 55.0 * kDegree,
                            target.state->beam.scattering_angle_rad};
    EmergentSets exact;
    EmergentSets mean;
    emergent_exact(run, target.incident(), exit, exact);
    emergent_mean(run, target.incident(), target.state->physics.slab_runs, exit, mean);
    for (int m = 0; m <= 130; ++m) {
        EXPECT_EQ(target.incident().variance_lindhard_scharff_eV2[m], 0.0);
        EXPECT_EQ(target.incident().variance_bohr_eV2[m], 0.0);
        for (const EmergentSets* sets : {&exact, &mean}) {
            EXPECT_EQ(sets->surface_variance_lindhard_scharff_eV2[m], 0.0) << m;
            EXPECT_EQ(sets->surface_variance_bohr_eV2[m], 0.0) << m;
            if (m < 130) {
                EXPECT_EQ(sets->half_variance_lindhard_scharff_eV2[m], 0.0) << m;
            }
        }
    }
    EXPECT_GT(exact.surface_energy_eV[130], 0.0);
}

// Outgoing Lindhard-Scharff straggling on the way out: EXACT adds it in
// MEIS and SORIS mode, MEAN in every mode but RBS. Without it the SURFACE
// variance is the incident one times K^2; the HALF variance still adds half
// a slab of exit path at K Ein(m).
TEST(Straggling, OutgoingLindhardScharffByModeAndMethod) {
    struct Case {
        const char* mode;
        bool exact;
        bool adds_outgoing;
    };
    for (const Case c :
         {Case{"RBS", true, false}, Case{"RBS", false, false}, Case{"CAICISS", true, false},
          Case{"CAICISS", false, true}, Case{"MEIS", true, true}, Case{"SORIS", false, true}}) {
        TestBeam beam;
        beam.mode = c.mode;
        beam.energy_keV = 150.0;
        EnergyLossFixture target(beam);
        target.column(0, 79.0);
        target.column(1, 14.0);
        target.slabs(10, 2.0, {1.0});
        target.slabs(40, 5.0, {0.0, 1.0});
        EnergyLossRun run = target.prepare();
        const IncidentPath& in = target.incident();
        incident_pass(run, target.incident());
        const double theta = target.state->beam.scattering_angle_rad;
        const ExitGeometry exit{kGold197_amu, 10.0 * kDegree, theta};
        EmergentSets sets;
        if (c.exact) {
            emergent_exact(run, in, exit, sets);
        } else {
            emergent_mean(run, in, target.state->physics.slab_runs, exit, sets);
        }
        const double k = kinematic_factor(kHelium4_amu, kGold197_amu, theta);
        const std::string label = std::string(c.mode) + (c.exact ? " EXACT" : " MEAN");
        for (const int m : {1, 10, 30, 50}) {
            const double incident_part = k * k * in.variance_lindhard_scharff_eV2[m];
            if (c.adds_outgoing) {
                EXPECT_GT(sets.surface_variance_lindhard_scharff_eV2[m], incident_part * 1.01)
                    << label << " " << m;
            } else {
                EXPECT_NEAR(sets.surface_variance_lindhard_scharff_eV2[m], incident_part,
                            1e-12 * incident_part)
                    << label << " " << m;
            }
            // Half a slab of exit straggling in the slab's own matter.
            const Slab& slab = target.state->slabs.slabs[m - 1];
            const double exit_path = slab.thickness_atoms_cm2 / std::cos(10.0 * kDegree);
            const double half_exit = 0.5 * exit_path *
                                     straggling_increment(target.state->physics.straggling,
                                                          slab.composition, k * in.energy_eV[m])
                                         .lindhard_scharff_eV2_cm2;
            const double expected_half = 0.5 * k * k *
                                             (in.variance_lindhard_scharff_eV2[m] -
                                              in.variance_lindhard_scharff_eV2[m - 1]) +
                                         sets.surface_variance_lindhard_scharff_eV2[m - 1] +
                                         half_exit;
            EXPECT_NEAR(sets.half_variance_lindhard_scharff_eV2[m - 1], expected_half,
                        1e-9 * expected_half)
                << label << " " << m;
            EXPECT_GT(half_exit, 0.0);
        }
    }
}

}  // namespace
}  // namespace sintrel
