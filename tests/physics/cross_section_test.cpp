/*
 * Tests the laboratory cross sections: rutherford_lab against quoted values, against a
 * centre-of-mass form and at its 180-degree limit; Lee screening; the option words; and two
 * switches that replace Rutherford inside narrow windows, a 28Si(p,p) ratio table and a
 * 16O(alpha,alpha) partial-wave result. RecordingTables logs each table lookup so a test can check
 * the table name and energy used, and no_tables fails any case that reads a table when it should
 * not. Energies are passed in eV and angles in radians.
 */
#include "engine/physics/cross_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/physics/oxygen_alpha.h"

namespace sintrel {
namespace {

// Atomic masses in amu. The switches below are chosen by mass windows around these values.
constexpr double kHelium3_amu = 3.016029;
constexpr double kHelium4_amu = 4.002603;
constexpr double kHydrogen1_amu = 1.007825;
constexpr double kDeuterium_amu = 2.014102;
constexpr double kOxygen16_amu = 15.994915;
constexpr double kSilicon28_amu = 27.976927;
constexpr double kGold197_amu = 196.966552;

constexpr double kPi = std::numbers::pi;
// Centre of the angular window that the 28Si(p,p) cases probe at plus and minus 0.01 rad.
constexpr double kSiliconProtonAngle_rad = 2.6179938779908336;  // 150 degrees

double degrees(double angle_deg) {
    return angle_deg * kPi / 180.0;
}

// A stand-in for the run's table store: a constant ratio, recording every
// lookup.
struct RecordingTables {
    // The same value is returned for every lookup, so the expected result is this ratio times
    // Rutherford.
    double ratio = 1.5;
    std::vector<std::string> names;
    std::vector<double> energies_keV;

    // The lambda captures this, so the RecordingTables object has to outlive every call made
    // through the returned lookup.
    TableLookup lookup() {
        return [this](std::string_view name, double x) {
            names.emplace_back(name);
            energies_keV.push_back(x);
            return ratio;
        };
    }
};

// Records a non-fatal test failure and returns 0 if the code under test reads any table.
TableLookup no_tables() {
    return [](std::string_view name, double) -> double {
        ADD_FAILURE() << "unexpected table lookup of " << name;
        return 0.0;
    };
}

// ---------------------------------------------------------------- Rutherford

struct RutherfordCase {
    const char* label;
    double z2;
    double m2_amu;
    double angle_deg;
    double expected_mb_sr;
};

// Reference Rutherford cross sections of 2 MeV 4He, to the digits quoted.
TEST(RutherfordLab, MatchesReferenceValues) {
    // Expected values are in mb/sr; each has to match within 0.03 percent.
    const RutherfordCase cases[] = {
        {"28Si at 170 deg", 14, kSilicon28_amu, 170.0, 247.6},
        {"28Si at 160 deg", 14, kSilicon28_amu, 160.0, 259.7},
        {"197Au at 170 deg", 79, kGold197_amu, 170.0, 8205.0},
    };
    for (const RutherfordCase& c : cases) {
        // rutherford_lab is in b/sr here, so the factor 1000 turns it into mb/sr.
        const double sigma_mb =
            1000.0 * rutherford_lab(2, c.z2, kHelium4_amu, c.m2_amu, 2.0e6, degrees(c.angle_deg));
        EXPECT_NEAR(sigma_mb, c.expected_mb_sr, 0.0003 * c.expected_mb_sr) << c.label;
    }
}

// Independent form: the centre-of-mass Rutherford cross section
// (Z1 Z2 e^2 / (4 Ecm))^2 / sin^4(theta_cm/2), carried to the laboratory by
// d Omega_cm / d Omega_lab = sin^2 theta_cm / (sin^2 theta cos(theta_cm - theta)).
double rutherford_via_centre_of_mass(double z1, double z2, double m1, double m2, double energy_eV,
                                     double theta) {
    // e^2 in eV cm, so lengths come out in cm.
    const double e2_eV_cm = 1.439968e-7;
    const double g = m1 / m2;
    // Laboratory-to-centre-of-mass angle for m1 < m2. Here g is never above 4.0026 / 15.99, so
    // asin is defined.
    const double theta_cm = theta + std::asin(g * std::sin(theta));
    // Energy in the centre-of-mass frame, which the Rutherford formula in that frame needs.
    const double ecm = energy_eV * m2 / (m1 + m2);
    const double sigma_cm =
        std::pow(z1 * z2 * e2_eV_cm / (4.0 * ecm), 2) / std::pow(std::sin(theta_cm / 2.0), 4);
    const double jacobian = std::pow(std::sin(theta_cm), 2) /
                            (std::pow(std::sin(theta), 2) * std::cos(theta_cm - theta));
    // Converts cm^2/sr to b/sr, the unit rutherford_lab uses.
    return sigma_cm * jacobian * 1e24;
}

TEST(RutherfordLab, AgreesWithCentreOfMassFormAtAllAngles) {
    const double projectiles[][2] = {{1, kHydrogen1_amu}, {2, kHelium4_amu}};
    const double targets[][2] = {{8, kOxygen16_amu}, {14, kSilicon28_amu}, {79, kGold197_amu}};
    for (const auto& p : projectiles) {
        for (const auto& t : targets) {
            // Steps of 8 from 15 give 15, 23, ... up to 175, stopping short of the 180-degree
            // limit tested separately.
            for (double angle_deg = 15.0; angle_deg <= 179.0; angle_deg += 8.0) {
                const double theta = degrees(angle_deg);
                const double expected =
                    rutherford_via_centre_of_mass(p[0], t[0], p[1], t[1], 1.5e6, theta);
                EXPECT_NEAR(rutherford_lab(p[0], t[0], p[1], t[1], 1.5e6, theta), expected,
                            1e-10 * expected)
                    << "Z1=" << p[0] << " Z2=" << t[0] << " angle=" << angle_deg;
            }
        }
    }
}

// At 180 degrees the textbook expression is 0/0 in floating point; the value
// must be the limit d^2 (1 - (M1/M2)^2)^2 / 4 with d = Z1 Z2 e^2 / (2E), and
// the curve must run smoothly into it.
TEST(RutherfordLab, BackscatteringLimitAt180Degrees) {
    // d = Z1 Z2 e^2 / (2E) for He on Si at 2 MeV, in cm.
    const double d_cm = 1.439968e-7 * 2 * 14 / (2.0 * 2.0e6);
    const double g = kHelium4_amu / kSilicon28_amu;
    const double limit = d_cm * d_cm * std::pow(1.0 - g * g, 2) / 4.0 * 1e24;
    // Exact pi, a value within about 6e-13 of it, and one 1e-7 below it all have to give the same
    // limit.
    for (double theta : {kPi, 3.141592653589, kPi - 1e-7}) {
        EXPECT_NEAR(rutherford_lab(2, 14, kHelium4_amu, kSilicon28_amu, 2.0e6, theta), limit,
                    1e-9 * limit)
            << "theta=" << theta;
    }
}

TEST(RutherfordLab, ZeroWhereTheProjectileCannotGo) {
    // m1 sin(theta) > m2, and backwards off a lighter atom.
    EXPECT_EQ(rutherford_lab(2, 1, kHelium4_amu, kHydrogen1_amu, 2.0e6, degrees(60.0)), 0.0);
    EXPECT_EQ(rutherford_lab(2, 1, kHelium4_amu, kHydrogen1_amu, 2.0e6, degrees(170.0)), 0.0);
    // Equal masses at exactly 90 degrees (1 - x^2 = 0).
    EXPECT_EQ(rutherford_lab(2, 2, kHelium4_amu, kHelium4_amu, 2.0e6, kPi / 2.0), 0.0);
    // Every model has to return the kinematic zero too, and none may read a table.
    for (CrossSectionModel model :
         {CrossSectionModel::Coulomb, CrossSectionModel::Lee, CrossSectionModel::Zbl}) {
        EXPECT_EQ(cross_section(2, 1, kHelium4_amu, kHydrogen1_amu, 1.0e6, degrees(165.0), model,
                                no_tables()),
                  0.0);
    }
}

// ------------------------------------------------------------------ LEE

TEST(LeeScreening, FactorWorkedOut) {
    // He on Au at 100 keV: V1 = 48.73 eV * 2 * 79 * sqrt(2^(2/3) + 79^(2/3))
    // = 34440 eV; Ecm = 100 keV * 196.97 / 200.97 = 98.01 keV; factor
    // 1 / (1 + 0.3514) = 0.7400.
    EXPECT_NEAR(lee_screening_factor(2, 79, kHelium4_amu, kGold197_amu, 1.0e5), 0.7400, 1e-4);
    // Protons on Si at 1 MeV: V1 = 48.73 * 14 * sqrt(1 + 5.809) = 1780 eV,
    // Ecm = 965.2 keV, factor 0.99816.
    EXPECT_NEAR(lee_screening_factor(1, 14, kHydrogen1_amu, kSilicon28_amu, 1.0e6), 0.99816, 1e-5);
}

// Lee screening divides Rutherford by 1 + V1/Ecm, with V1 built here from the same formula so it
// can be checked at any energy.
TEST(LeeScreening, MultipliesRutherford) {
    for (double energy_eV : {2.0e4, 1.0e5, 2.0e6}) {
        const double theta = degrees(135.0);
        const double rutherford =
            rutherford_lab(2, 79, kHelium4_amu, kGold197_amu, energy_eV, theta);
        const double lee = cross_section(2, 79, kHelium4_amu, kGold197_amu, energy_eV, theta,
                                         CrossSectionModel::Lee, no_tables());
        // cbrt(4) is 2^(2/3) and cbrt(79^2) is 79^(2/3), the Z^(2/3) terms of V1.
        const double v1 = 48.73 * 2 * 79 * std::sqrt(std::cbrt(4.0) + std::cbrt(79.0 * 79.0));
        const double ecm = energy_eV * kGold197_amu / (kHelium4_amu + kGold197_amu);
        EXPECT_NEAR(lee, rutherford / (1.0 + v1 / ecm), 1e-12 * rutherford) << energy_eV;
    }
}

// ------------------------------------------------------- model words

TEST(CrossSectionModelWord, ReadsTheThreeOptionWords) {
    // Trailing blanks are accepted; lower case, an unknown word and the empty word give no model.
    EXPECT_EQ(cross_section_model_from_word("COULOMB"), CrossSectionModel::Coulomb);
    EXPECT_EQ(cross_section_model_from_word("LEE     "), CrossSectionModel::Lee);
    EXPECT_EQ(cross_section_model_from_word("ZBL     "), CrossSectionModel::Zbl);
    EXPECT_FALSE(cross_section_model_from_word("NULL    ").has_value());
    EXPECT_FALSE(cross_section_model_from_word("zbl").has_value());
    EXPECT_FALSE(cross_section_model_from_word("").has_value());
}

// ------------------------------------------------------ 28Si(p,p)

struct SiliconCase {
    const char* label;
    double m2_amu;
    double theta_rad;
    double energy_eV;
    bool uses_table;
};

// The 28Si(p,p) table is used only at 1000 to 2992 keV inclusive, within 0.01 rad of 150 degrees,
// and within 0.1 amu of 27.976. An angle reflected through 180 degrees counts as its mirror.
TEST(SiliconProtonSwitch, AppliesExactlyInsideItsLimits) {
    const SiliconCase cases[] = {
        {"999 keV: below the table", kSilicon28_amu, kSiliconProtonAngle_rad, 999000.0, false},
        {"1000 keV: first energy", kSilicon28_amu, kSiliconProtonAngle_rad, 1000000.0, true},
        {"2 MeV", kSilicon28_amu, kSiliconProtonAngle_rad, 2000000.0, true},
        {"2992 keV: last energy", kSilicon28_amu, kSiliconProtonAngle_rad, 2992000.0, true},
        {"2992.001 keV: above", kSilicon28_amu, kSiliconProtonAngle_rad, 2992001.0, false},
        {"angle 0.0099 rad above", kSilicon28_amu, kSiliconProtonAngle_rad + 0.0099, 2.0e6, true},
        {"angle 0.0099 rad below", kSilicon28_amu, kSiliconProtonAngle_rad - 0.0099, 2.0e6, true},
        {"angle 0.0101 rad above", kSilicon28_amu, kSiliconProtonAngle_rad + 0.0101, 2.0e6, false},
        {"angle 0.0101 rad below", kSilicon28_amu, kSiliconProtonAngle_rad - 0.0101, 2.0e6, false},
        {"mass 27.976 + 0.0999", 27.976 + 0.0999, kSiliconProtonAngle_rad, 2.0e6, true},
        {"mass 27.976 - 0.0999", 27.976 - 0.0999, kSiliconProtonAngle_rad, 2.0e6, true},
        {"mass 27.976 + 0.1001 (29Si-like)", 27.976 + 0.1001, kSiliconProtonAngle_rad, 2.0e6,
         false},
        {"29Si", 28.976495, kSiliconProtonAngle_rad, 2.0e6, false},
        {"strip beyond 180 deg mirrors 150 deg", kSilicon28_amu,
         2.0 * kPi - kSiliconProtonAngle_rad, 2.0e6, true},
    };
    // Coulomb and Lee both switch to the table; Lee multiplies the tabled value by its screening
    // factor as well.
    for (CrossSectionModel model : {CrossSectionModel::Coulomb, CrossSectionModel::Lee}) {
        for (const SiliconCase& c : cases) {
            // A fresh recorder for each case, so the lookup count and the stored arguments belong
            // to that case only.
            RecordingTables tables;
            tables.ratio = 1.37;
            const double sigma = cross_section(1, 14, kHydrogen1_amu, c.m2_amu, c.energy_eV,
                                               c.theta_rad, model, tables.lookup());
            const double screening =
                model == CrossSectionModel::Lee
                    ? lee_screening_factor(1, 14, kHydrogen1_amu, c.m2_amu, c.energy_eV)
                    : 1.0;
            const double rutherford =
                rutherford_lab(1, 14, kHydrogen1_amu, c.m2_amu, c.energy_eV, c.theta_rad);
            if (c.uses_table) {
                ASSERT_EQ(tables.names.size(), 1u) << c.label;
                EXPECT_EQ(tables.names[0], "28Si-p-p-28Si-150deg.dat") << c.label;
                // The table is looked up by energy in keV, not eV.
                EXPECT_DOUBLE_EQ(tables.energies_keV[0], c.energy_eV / 1000.0) << c.label;
                EXPECT_NEAR(sigma, 1.37 * rutherford * screening, 1e-12 * sigma) << c.label;
            } else {
                EXPECT_TRUE(tables.names.empty()) << c.label << ": table must not be read";
                EXPECT_NEAR(sigma, rutherford * screening, 1e-12 * sigma) << c.label;
            }
        }
    }
}

// Z1 = 1 is not enough to select the table: a deuteron's mass falls outside the proton window, so
// no lookup may occur.
TEST(SiliconProtonSwitch, OnlyForProtons) {
    // A deuteron on 28Si at 150 degrees: the proton table does not describe it.
    const double sigma =
        cross_section(1, 14, kDeuterium_amu, kSilicon28_amu, 2.0e6, kSiliconProtonAngle_rad,
                      CrossSectionModel::Coulomb, no_tables());
    EXPECT_DOUBLE_EQ(sigma, rutherford_lab(1, 14, kDeuterium_amu, kSilicon28_amu, 2.0e6,
                                           kSiliconProtonAngle_rad));
}

// A ratio of 0 means the table has no value, so plain Rutherford is used rather than a zero yield.
TEST(SiliconProtonSwitch, NoTableValueKeepsRutherford) {
    // The table answers 0 where it has no value (outside its energy range);
    // the yield must not vanish.
    RecordingTables tables;
    tables.ratio = 0.0;
    const double sigma =
        cross_section(1, 14, kHydrogen1_amu, kSilicon28_amu, 1.5e6, kSiliconProtonAngle_rad,
                      CrossSectionModel::Coulomb, tables.lookup());
    EXPECT_EQ(tables.names.size(), 1u);
    EXPECT_DOUBLE_EQ(sigma, rutherford_lab(1, 14, kHydrogen1_amu, kSilicon28_amu, 1.5e6,
                                           kSiliconProtonAngle_rad));
}

// ZBL never reads the table; at 2 MeV its screening lowers Rutherford by less than 10 percent.
TEST(SiliconProtonSwitch, ZblIgnoresTheTable) {
    const double sigma =
        cross_section(1, 14, kHydrogen1_amu, kSilicon28_amu, 2.0e6, kSiliconProtonAngle_rad,
                      CrossSectionModel::Zbl, no_tables());
    const double rutherford =
        rutherford_lab(1, 14, kHydrogen1_amu, kSilicon28_amu, 2.0e6, kSiliconProtonAngle_rad);
    EXPECT_GT(sigma, 0.9 * rutherford);
    EXPECT_LT(sigma, rutherford);
}

// ------------------------------------------------------ 16O(alpha,alpha)

struct OxygenCase {
    const char* label;
    double m1_amu;
    double m2_amu;
    double energy_eV;
    bool uses_partial_waves;
};

TEST(OxygenAlphaSwitch, AppliesExactlyInsideItsLimits) {
    const double theta = degrees(165.0);
    const OxygenCase cases[] = {
        {"2 MeV exactly: not above", kHelium4_amu, kOxygen16_amu, 2000000.0, false},
        {"1 eV above 2 MeV", kHelium4_amu, kOxygen16_amu, 2000001.0, true},
        {"3.04 MeV resonance", kHelium4_amu, kOxygen16_amu, 3034100.0, true},
        {"mass 16.0999", kHelium4_amu, 16.0999, 3.0e6, true},
        {"mass 15.9001", kHelium4_amu, 15.9001, 3.0e6, true},
        {"mass 16.1001", kHelium4_amu, 16.1001, 3.0e6, false},
        {"mass 15.8999", kHelium4_amu, 15.8999, 3.0e6, false},
        {"18O", kHelium4_amu, 17.999160, 3.0e6, false},
        {"3He projectile", kHelium3_amu, kOxygen16_amu, 3.0e6, false},
    };
    for (CrossSectionModel model : {CrossSectionModel::Coulomb, CrossSectionModel::Lee}) {
        for (const OxygenCase& c : cases) {
            const double sigma =
                cross_section(2, 8, c.m1_amu, c.m2_amu, c.energy_eV, theta, model, no_tables());
            const double screening =
                model == CrossSectionModel::Lee
                    ? lee_screening_factor(2, 8, c.m1_amu, c.m2_amu, c.energy_eV)
                    : 1.0;
            // The expected value takes the same branch the switch should take, so a wrong choice
            // changes the result by far more than the tolerance.
            const double expected =
                c.uses_partial_waves ? oxygen_alpha_cross_section(c.energy_eV, theta)
                                     : rutherford_lab(2, 8, c.m1_amu, c.m2_amu, c.energy_eV, theta);
            EXPECT_NEAR(sigma, expected * screening, 1e-12 * sigma) << c.label;
        }
    }
    // The switch matters: at the 3.04 MeV resonance the nuclear value is many
    // times Rutherford.
    EXPECT_GT(oxygen_alpha_cross_section(3034100.0, theta),
              5.0 * rutherford_lab(2, 8, kHelium4_amu, kOxygen16_amu, 3034100.0, theta));
}

// ------------------------------------------------------ common behaviour

TEST(CrossSection, SameOnEitherSideOfTheBeamAxis) {
    struct Pair {
        double z1, z2, m1, m2, energy_eV;
    };
    const Pair pairs[] = {{2, 14, kHelium4_amu, kSilicon28_amu, 1.0e5},
                          {2, 8, kHelium4_amu, kOxygen16_amu, 3.0e6}};
    for (const Pair& p : pairs) {
        for (CrossSectionModel model :
             {CrossSectionModel::Coulomb, CrossSectionModel::Lee, CrossSectionModel::Zbl}) {
            // An angle past pi is read as its mirror 2 pi - theta, so pi + 0.05 has to equal pi -
            // 0.05 for every model and both switches.
            const double beyond =
                cross_section(p.z1, p.z2, p.m1, p.m2, p.energy_eV, kPi + 0.05, model, no_tables());
            const double before =
                cross_section(p.z1, p.z2, p.m1, p.m2, p.energy_eV, kPi - 0.05, model, no_tables());
            EXPECT_GT(before, 0.0);
            EXPECT_NEAR(beyond, before, 1e-9 * before) << "Z2=" << p.z2;
        }
    }
}

// Input with no finite answer has to stop the engine under every model: energy that is not
// positive or is NaN, angle 0, 2 pi or NaN, Z2 = 0, or zero target mass.
TEST(CrossSection, RejectsArgumentsWithoutAFiniteAnswer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        const char* label;
        double z2, m2, energy_eV, theta;
    };
    const Bad cases[] = {
        {"zero energy", 14, kSilicon28_amu, 0.0, 2.9},
        {"negative energy", 14, kSilicon28_amu, -5.0, 2.9},
        {"NaN energy", 14, kSilicon28_amu, nan, 2.9},
        {"zero angle", 14, kSilicon28_amu, 1e6, 0.0},
        {"full turn", 14, kSilicon28_amu, 1e6, 2.0 * kPi},
        {"NaN angle", 14, kSilicon28_amu, 1e6, nan},
        {"empty column", 0, kSilicon28_amu, 1e6, 2.9},
        {"zero mass", 14, 0.0, 1e6, 2.9},
    };
    for (const Bad& c : cases) {
        for (CrossSectionModel model :
             {CrossSectionModel::Coulomb, CrossSectionModel::Lee, CrossSectionModel::Zbl}) {
            EXPECT_THROW(cross_section(2, c.z2, kHelium4_amu, c.m2, c.energy_eV, c.theta, model,
                                       no_tables()),
                         EngineStop)
                << c.label;
        }
    }
}

}  // namespace
}  // namespace sintrel
