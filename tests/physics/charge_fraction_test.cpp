#include "engine/physics/charge_fraction.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace sintrel {
namespace {

constexpr ProjectileIon kProton{1.0, 1.00728};
constexpr ProjectileIon kHelium{2.0, 4.0026};

// A He+ fraction table stand-in: linear in speed between 1 and 3 (1E8 cm/s),
// nothing outside, as the spline of "he1.dat" gives.
double linear_helium_fraction(double speed) {
    if (speed < 1.0 || speed > 3.0) return 0.0;
    return 0.1 * speed;
}

TEST(ProtonIonFraction, FollowsTheFitAtHandComputedEnergies) {
    const struct {
        double energy_kev;
        double expected;  // 0.94711 - 0.60883 exp(-(E - 17.63145) / 54.2469)
    } cases[] = {
        {17.63145, 0.33828},         {100.0, 0.8137385581988644}, {50.0, 0.6118689965268351},
        {300.0, 0.9437689290160706}, {5.0, 0.17864872111373276},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(proton_ion_fraction(c.energy_kev), c.expected, 1e-12) << c.energy_kev;
    }
}

TEST(HeliumIonFraction, LooksUpTheTableAtTheSpeedOfTheEnergy) {
    // v = sqrt(2 x 100 keV x 1.6021E-9 erg/keV / 6.6465E-24 g) = 2.19565E8 cm/s
    EXPECT_NEAR(helium_speed_1e8_cm_per_s(100.0), 2.1956545676601933, 1e-12);
    std::vector<double> asked;
    HeliumFractionBySpeed table = [&](double speed) {
        asked.push_back(speed);
        return linear_helium_fraction(speed);
    };
    EXPECT_NEAR(helium_ion_fraction(100.0, table), 0.21956545676601933, 1e-12);
    // Another ion is looked up as helium of the same speed: 7Li at 175.3 keV
    // moves like helium at 175.3 x 4.0026 / 7.016 = 100.0 keV.
    const ProjectileIon lithium{3.0, 7.016};
    EXPECT_NEAR(energy_rule_ion_fraction(lithium, 100.0 * 7.016 / 4.0026, table),
                0.21956545676601933, 1e-12);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NEAR(asked[1], asked[0], 1e-12);
    // No energy, no speed: no lookup and no fraction.
    EXPECT_EQ(helium_ion_fraction(0.0, table), 0.0);
    EXPECT_EQ(helium_ion_fraction(-5.0, table), 0.0);
    EXPECT_EQ(asked.size(), 2u);
}

TEST(EnergyRule, KeepsTheFractionWithinZeroAndOne) {
    // A spline can overshoot near the ends of its table.
    HeliumFractionBySpeed undershoot = [](double) { return -0.02; };
    HeliumFractionBySpeed overshoot = [](double) { return 1.3; };
    EXPECT_EQ(energy_rule_ion_fraction(kHelium, 100.0, undershoot), 0.0);
    EXPECT_EQ(energy_rule_ion_fraction(kHelium, 100.0, overshoot), 1.0);
    EXPECT_NEAR(energy_rule_ion_fraction(kProton, 100.0, undershoot), 0.8137385581988644, 1e-12);
}

TEST(ChargeTreatmentWords, NameTheirModelsAndAnythingElseCountsEveryParticle) {
    EXPECT_EQ(charge_treatment_from_word("EXCON"), ChargeTreatment::ChargeExchange);
    EXPECT_EQ(charge_treatment_from_word("EXCON   "), ChargeTreatment::ChargeExchange);
    EXPECT_EQ(charge_treatment_from_word("FFIX    "), ChargeTreatment::FixedFraction);
    EXPECT_EQ(charge_treatment_from_word("FENG"), ChargeTreatment::EnergyDependent);
    EXPECT_EQ(charge_treatment_from_word("EXCOFF  "), ChargeTreatment::AllCharged);
    EXPECT_EQ(charge_treatment_from_word("NULL"), ChargeTreatment::AllCharged);
    EXPECT_EQ(charge_treatment_from_word("feng"), ChargeTreatment::AllCharged);
}

TEST(ExitPathLengths, RunFromTheExchangeRegionToEachSlabsMiddle) {
    // S = 0.5, t = 2, 4, 6 (1E15 atoms/cm2), cos 60deg = 0.5:
    // L1 = 0.5 / 0.5 = 1; L2 = (0.5 + 1 + 2) / 0.5 = 7; L3 = (0.5 + 1 + 4 + 3) / 0.5 = 17.
    const std::array<double, 3> thickness{2e15, 4e15, 6e15};
    std::array<double, 3> path{};
    exit_path_lengths(0.5, thickness, std::numbers::pi / 3.0, path);
    EXPECT_NEAR(path[0], 1.0, 1e-12);
    EXPECT_NEAR(path[1], 7.0, 1e-12);
    EXPECT_NEAR(path[2], 17.0, 1e-12);

    // No exit at or beyond 90 degrees: the charge state is at equilibrium.
    exit_path_lengths(0.5, thickness, 100.0 * std::numbers::pi / 180.0, path);
    for (double l : path) {
        EXPECT_TRUE(std::isfinite(l));
        EXPECT_GE(l, 50.0);
    }
}

TEST(IonFraction, FixedEnergyDependentAndOffModels) {
    const ChargeExchangeCoefficients column{0.35, 0.1, 0.5, 0.5};
    SlabExitState slab;
    slab.emergent_energy_kev = 50.0;
    slab.first_slab_emergent_energy_kev = 100.0;
    const HeliumFractionBySpeed table = linear_helium_fraction;
    EXPECT_EQ(ion_fraction(ChargeTreatment::FixedFraction, column, kProton, slab, table), 0.35);
    EXPECT_NEAR(ion_fraction(ChargeTreatment::EnergyDependent, column, kProton, slab, table),
                0.6118689965268351, 1e-12);
    EXPECT_EQ(ion_fraction(ChargeTreatment::AllCharged, column, kProton, slab, table), 1.0);
    // Helium beyond the table's speeds: no fraction, so the slab adds nothing.
    slab.emergent_energy_kev = 1000.0;  // 6.9E8 cm/s
    EXPECT_EQ(ion_fraction(ChargeTreatment::EnergyDependent, column, kHelium, slab, table), 0.0);
}

TEST(IonFraction, ChargeExchangeApproachesEquilibriumAlongTheExitPath) {
    const HeliumFractionBySpeed table = linear_helium_fraction;
    const ChargeExchangeCoefficients column{0.6, 0.2, 0.5, 0.5};
    SlabExitState slab;
    slab.emergent_energy_kev = 80.0;
    slab.first_slab_emergent_energy_kev = 80.0;  // equal energies: the exchange formula alone
    const struct {
        double path;
        double expected;
    } cases[] = {
        {0.0, 0.2},                 // nothing exchanged yet: F0
        {2.0, 0.5671660005504404},  // 0.6 - 0.4 exp(-0.5 x 2 / 0.4)
        {49.9, 0.6},                // exp(-62.4) is nothing
        {50.0, 0.6},                // at or beyond 50 the equilibrium without exponential
        {1.0e6, 0.6},
    };
    for (const auto& c : cases) {
        slab.exit_path_length_1e15_atoms_per_cm2 = c.path;
        EXPECT_NEAR(ion_fraction(ChargeTreatment::ChargeExchange, column, kProton, slab, table),
                    c.expected, 1e-12)
            << c.path;
    }
    // Feq = 1: fully charged at every depth, whatever F0.
    const ChargeExchangeCoefficients charged{1.0, 0.0, 0.5, 0.5};
    for (double path : {0.0, 3.0, 60.0}) {
        slab.exit_path_length_1e15_atoms_per_cm2 = path;
        EXPECT_EQ(ion_fraction(ChargeTreatment::ChargeExchange, charged, kProton, slab, table),
                  1.0);
    }
}

TEST(IonFraction, ChargeExchangeIsCarriedToTheSlabsExitEnergy) {
    const HeliumFractionBySpeed table = linear_helium_fraction;
    const ChargeExchangeCoefficients column{0.6, 0.2, 0.5, 0.5};
    SlabExitState slab;
    slab.exit_path_length_1e15_atoms_per_cm2 = 2.0;
    slab.emergent_energy_kev = 50.0;
    slab.first_slab_emergent_energy_kev = 100.0;
    // 0.5671660 x g(50) / g(100) with the proton fit
    EXPECT_NEAR(ion_fraction(ChargeTreatment::ChargeExchange, column, kProton, slab, table),
                0.5671660005504404 * 0.6118689965268351 / 0.8137385581988644, 1e-12);
}

TEST(IonFraction, ChargeExchangeWithoutAReferenceFractionKeepsTheExchangeResult) {
    // Helium leaving the first slab faster than the table reaches:
    // g(Ep(1)) = 0. There is no reference to scale by, so f is the exchange
    // result itself, finite, for slabs in and out of the table's range.
    const HeliumFractionBySpeed table = linear_helium_fraction;
    const ChargeExchangeCoefficients column{0.6, 0.2, 0.5, 0.5};
    SlabExitState slab;
    slab.exit_path_length_1e15_atoms_per_cm2 = 2.0;
    slab.first_slab_emergent_energy_kev = 1000.0;  // 6.9E8 cm/s: beyond the table
    for (double energy : {100.0, 900.0, 0.0}) {
        slab.emergent_energy_kev = energy;
        const double f =
            ion_fraction(ChargeTreatment::ChargeExchange, column, kHelium, slab, table);
        EXPECT_NEAR(f, 0.5671660005504404, 1e-12) << energy;
    }
}

TEST(IonFraction, ChargeExchangeStaysAFractionForUnphysicalCoefficients) {
    const HeliumFractionBySpeed table = linear_helium_fraction;
    SlabExitState slab;
    slab.emergent_energy_kev = 100.0;
    slab.first_slab_emergent_energy_kev = 50.0;  // g rises with depth: the ratio exceeds 1
    const ChargeExchangeCoefficients cases[] = {
        {0.9, 0.9, 0.5, 0.5},   // 0.9 x 1.33 would exceed 1
        {1.01, 0.2, 5.0, 0.5},  // Feq > 1: the "approach" would grow as exp(+2450)
        {0.6, 0.2, -3.0, 0.5},  // negative cross section
    };
    for (const auto& column : cases) {
        slab.exit_path_length_1e15_atoms_per_cm2 = 49.0;
        const double f =
            ion_fraction(ChargeTreatment::ChargeExchange, column, kProton, slab, table);
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
}

}  // namespace
}  // namespace sintrel
