// The per-isotope lookup: choosing or interpolating tables by scattering
// angle, interpolating in energy, ratio tables against Rutherford, and the
// energies where no table value exists.

#include "engine/crosssec/isotope_cross_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/r33/r33_test_files.h"

namespace {

using namespace sintrel;

constexpr double kPi = 3.14159265358979323846;
constexpr double kProtonMass_amu = 1.007825;
constexpr double kAlphaMass_amu = 4.002603;
constexpr double kOxygen16Mass_amu = 15.994915;
// Table values are sums and products of a few short decimals.
constexpr double kTolerance_barn = 1e-12;

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// An elastic table with the given reaction, masses, angle, units and points
// ("E sigma" lines).
R33Table table(const std::string& reaction, const std::string& masses, double theta_deg,
               const std::string& units, const std::string& points,
               const std::string& file = "table.r33") {
    std::istringstream input("Reaction: " + reaction + "\nMasses: " + masses +
                             "\nTheta: " + std::to_string(theta_deg) + "\nUnits: " + units +
                             "\nData:\n" + points);
    return read_r33(input, file);
}

R33Table oxygen_proton(double theta_deg, const std::string& points) {
    return table("16O(p,p)16O", "15.995, 1.008, 1.008, 15.995", theta_deg, "mb", points,
                 "O16pp" + std::to_string(static_cast<int>(theta_deg)) + ".r33");
}

// 16O with proton tables at 150 and 170 degrees and an alpha table at 165.
IsotopeCrossSections oxygen() {
    return IsotopeCrossSections(
        8, kOxygen16Mass_amu,
        {oxygen_proton(150.0, "1000 400\n2000 200\n"), oxygen_proton(170.0, "1000 600\n2000 300\n"),
         table("16O(a,a)16O", "15.995, 4.003, 4.003, 15.995", 165.0, "mb", "2000 50\n4000 90\n")});
}

double sigma(const AngleCrossSection& cross_section, double energy_keV) {
    const auto value = cross_section.sigma_barn_per_sr(energy_keV * 1000.0);
    EXPECT_TRUE(value.has_value()) << energy_keV << " keV";
    return value.value_or(-1.0);
}

TEST(IsotopeCrossSections, UsesTheTableWithinHalfADegreeAndInterpolatesInEnergy) {
    const IsotopeCrossSections o16 = oxygen();
    // Hand values: 0.4 and 0.2 barn/sr at 1000 and 2000 keV, linear between.
    for (double angle_deg : {150.0, 150.5, 149.5}) {
        SCOPED_TRACE(angle_deg);
        const AngleCrossSection at = o16.at_angle(1, kProtonMass_amu, radians(angle_deg));
        ASSERT_EQ(at.tables().size(), 1u);
        EXPECT_DOUBLE_EQ(at.tables()[0].table->theta_deg, 150.0);
        EXPECT_NEAR(sigma(at, 1000.0), 0.4, kTolerance_barn);
        EXPECT_NEAR(sigma(at, 1250.0), 0.35, kTolerance_barn);
        EXPECT_NEAR(sigma(at, 1500.0), 0.3, kTolerance_barn);
        EXPECT_NEAR(sigma(at, 2000.0), 0.2, kTolerance_barn);
    }
    // The nearest table wins when several lie near: 169.8 is 0.2 from 170.
    EXPECT_DOUBLE_EQ(o16.at_angle(1, kProtonMass_amu, radians(169.8)).tables()[0].table->theta_deg,
                     170.0);
}

TEST(IsotopeCrossSections, InterpolatesLinearlyInAngleBetweenTablesOnBothSides) {
    const IsotopeCrossSections o16 = oxygen();
    const struct {
        double angle_deg;
        double energy_keV;
        double expected_barn;  // by hand: (1 - w) sigma150 + w sigma170, w = (angle - 150) / 20
    } cases[] = {
        {160.0, 1500.0, 0.5 * 0.3 + 0.5 * 0.45},
        {155.0, 1000.0, 0.75 * 0.4 + 0.25 * 0.6},
        {165.0, 2000.0, 0.25 * 0.2 + 0.75 * 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle_deg);
        const AngleCrossSection at = o16.at_angle(1, kProtonMass_amu, radians(c.angle_deg));
        ASSERT_EQ(at.tables().size(), 2u);
        EXPECT_NEAR(sigma(at, c.energy_keV), c.expected_barn, kTolerance_barn);
    }
}

TEST(IsotopeCrossSections, GivesNoValueOutsideTheEnergyRange) {
    const IsotopeCrossSections o16 = oxygen();
    const AngleCrossSection one = o16.at_angle(1, kProtonMass_amu, radians(150.0));
    EXPECT_FALSE(one.sigma_barn_per_sr(999.0e3).has_value());
    EXPECT_FALSE(one.sigma_barn_per_sr(2000.5e3).has_value());
    EXPECT_FALSE(one.sigma_barn_per_sr(0.0).has_value());
    EXPECT_TRUE(one.sigma_barn_per_sr(1000.0e3).has_value());

    // Two tables of different ranges give values only where both have them.
    const IsotopeCrossSections o16_ranges(8, kOxygen16Mass_amu,
                                          {oxygen_proton(150.0, "1000 400\n2000 200\n"),
                                           oxygen_proton(170.0, "1500 600\n3000 300\n")});
    const AngleCrossSection two = o16_ranges.at_angle(1, kProtonMass_amu, radians(160.0));
    EXPECT_FALSE(two.sigma_barn_per_sr(1200.0e3).has_value());
    EXPECT_FALSE(two.sigma_barn_per_sr(2500.0e3).has_value());
    // At 1800 keV: 150 deg 0.4 - 0.8 * 0.2 = 0.24; 170 deg 0.6 - 0.2 * 0.3 = 0.54.
    EXPECT_NEAR(sigma(two, 1800.0), 0.5 * 0.24 + 0.5 * 0.54, kTolerance_barn);
    EXPECT_DOUBLE_EQ(two.lowest_energy_keV(), 1500.0);
    EXPECT_DOUBLE_EQ(two.highest_energy_keV(), 2000.0);
}

TEST(IsotopeCrossSections, StopsWithTheIsotopeTheAngleAndTheTableAnglesWhenNoneFits) {
    const IsotopeCrossSections o16 = oxygen();
    for (double angle_deg : {175.0, 149.4, 120.0}) {
        SCOPED_TRACE(angle_deg);
        try {
            o16.at_angle(1, kProtonMass_amu, radians(angle_deg));
            ADD_FAILURE() << "no error";
        } catch (const CrossSectionAngleError& error) {
            const std::string message = error.what();
            char angle[16];
            std::snprintf(angle, sizeof angle, "%.2f", angle_deg);
            EXPECT_NE(message.find("16O"), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("no table at ") + angle), std::string::npos)
                << message;
            // Only the proton tables are offered for protons.
            EXPECT_NE(message.find("tables at 150.00, 170.00 degrees"), std::string::npos)
                << message;
        }
    }
    EXPECT_THROW(o16.at_angle(3, 7.016, radians(150.0)), CrossSectionAngleError);
}

TEST(IsotopeCrossSections, ChoosesTheTablesOfTheBeamIon) {
    const IsotopeCrossSections o16 = oxygen();
    EXPECT_TRUE(o16.has_beam(1, kProtonMass_amu));
    EXPECT_TRUE(o16.has_beam(2, kAlphaMass_amu));
    EXPECT_FALSE(o16.has_beam(2, 3.016));  // 3He
    EXPECT_FALSE(o16.has_beam(1, 2.014));  // deuterons
    const AngleCrossSection alpha = o16.at_angle(2, kAlphaMass_amu, radians(165.0));
    ASSERT_EQ(alpha.tables().size(), 1u);
    // 0.05 and 0.09 barn/sr at 2000 and 4000 keV: 0.07 midway.
    EXPECT_NEAR(sigma(alpha, 3000.0), 0.07, kTolerance_barn);
    EXPECT_EQ(o16.name(), "16O");
}

// Laboratory Rutherford cross section (barn/sr), written out here from the
// textbook formula: (Z1 Z2 e^2 / 4E)^2 * 4 / sin^4(theta) *
// (sqrt(1 - x^2) + cos(theta))^2 / sqrt(1 - x^2), x = (M1/M2) sin(theta).
double textbook_rutherford_barn(double z1, double z2, double m1, double m2, double e_eV,
                                double theta_rad) {
    const double e2_eV_cm = 1.439968e-7;
    const double x = m1 / m2 * std::sin(theta_rad);
    const double root = std::sqrt(1.0 - x * x);
    const double a_cm = z1 * z2 * e2_eV_cm / (4.0 * e_eV);
    return a_cm * a_cm * 4.0 / std::pow(std::sin(theta_rad), 4) *
           std::pow(root + std::cos(theta_rad), 2) / root * 1e24;
}

TEST(IsotopeCrossSections, TurnsRatioTablesIntoBarnPerSrWithRutherfordAtTheTableAngle) {
    const IsotopeCrossSections si28(14, 27.976927,
                                    {table("28Si(p,p)28Si", "27.977, 1.008, 1.008, 27.977", 150.0,
                                           "rr", "1000 2.0\n3000 4.0\n")});
    const AngleCrossSection at = si28.at_angle(1, kProtonMass_amu, radians(150.2));
    for (double e_keV : {1000.0, 2000.0, 2600.0}) {
        SCOPED_TRACE(e_keV);
        const double ratio = 2.0 + (e_keV - 1000.0) / 1000.0;
        const double expected =
            ratio * textbook_rutherford_barn(1, 14, 1.008, 27.977, e_keV * 1000.0, radians(150.0));
        // Same formula in two arrangements: agreement to rounding (1e-12 relative).
        EXPECT_NEAR(sigma(at, e_keV), expected, 1e-12 * expected);
    }
    // Against a hand number: 2 MeV protons on 28Si at 150 degrees,
    // (Z1 Z2 e^2 / 4E)^2 = (14 * 1.44 MeV fm / 8 MeV)^2 = 6.350 fm^2 = 0.0635 b,
    // times 1/sin^4(75 deg) - 2 (M1/M2)^2 = 1.1488 - 0.0026 gives 0.0728 b/sr
    // Rutherford (the ratio is 3 at 2000 keV).
    EXPECT_NEAR(sigma(at, 2000.0) / 3.0, 0.0728, 0.0002);
}

TEST(IsotopeCrossSections, RefusesTablesOfAnotherIsotopeAndTwoTablesAtOneAngle) {
    const R33Table silicon =
        table("28Si(p,p)28Si", "27.977, 1.008", 150.0, "mb", "1000 1\n2000 2\n", "Si28pp.r33");
    try {
        IsotopeCrossSections(8, kOxygen16Mass_amu, {silicon});
        ADD_FAILURE() << "a 28Si table was taken for 16O";
    } catch (const FileLineError& error) {
        EXPECT_NE(std::string(error.what()).find("Si28pp.r33: the table is for 28Si"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_THROW(IsotopeCrossSections(14, 29.973770, {silicon}), FileLineError);  // 30Si
    EXPECT_THROW(IsotopeCrossSections(8, kOxygen16Mass_amu,
                                      {oxygen_proton(150.0, "1000 1\n2000 2\n"),
                                       oxygen_proton(150.0, "1000 3\n2000 4\n")}),
                 FileLineError);
    // A natural-element table serves every isotope of the element.
    const R33Table natural =
        table("natSi(p,p)natSi", "28.086, 1.008", 150.0, "mb", "1000 1\n2000 2\n");
    EXPECT_NO_THROW(IsotopeCrossSections(14, 29.973770, {natural}));
}

}  // namespace
