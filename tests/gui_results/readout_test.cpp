#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/units_and_constants.h"
#include "gui/results/mouse_readout.h"
#include "gui/results/readout_physics.h"
#include "gui/results/series.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSilicon28_u = 27.9769265;
constexpr double kHelium_u = 4.0026;

// Kinematic factor E1/E0 of elastic scattering by theta (laboratory frame).
double KinematicFactor(double m1, double m2, double theta) {
    const double root = std::sqrt(m2 * m2 - m1 * m1 * std::sin(theta) * std::sin(theta));
    const double k = (m1 * std::cos(theta) + root) / (m1 + m2);
    return k * k;
}

// The Rutherford cross section by another road: the centre-of-mass formula
// (Z1 Z2 e^2 / 4 Ecm)^2 / sin^4(theta_c / 2), turned into the laboratory
// frame with the Jacobian (1 + 2 g cos(theta_c) + g^2)^(3/2) / |1 + g cos(theta_c)|,
// g = m1 / m2, theta_c = theta + asin(g sin(theta)). Barn/sr.
double RutherfordThroughCentreOfMass(double z1, double z2, double theta, double m1, double m2,
                                     double energy_keV) {
    const double g = m1 / m2;
    const double theta_c = theta + std::asin(g * std::sin(theta));
    const double centre_of_mass_eV = 1000.0 * energy_keV * m2 / (m1 + m2);
    const double distance_cm = z1 * z2 * 1.439968e-7 / (4.0 * centre_of_mass_eV);
    const double sin_half = std::sin(theta_c / 2.0);
    const double sigma_cm = distance_cm * distance_cm / std::pow(sin_half, 4);
    const double jacobian = std::pow(1.0 + 2.0 * g * std::cos(theta_c) + g * g, 1.5) /
                            std::abs(1.0 + g * std::cos(theta_c));
    return sigma_cm * jacobian * 1e24;
}

TEST(RutherfordLab, AgreesWithTheCentreOfMassFormula) {
    struct Case {
        double z1, m1, z2, m2, theta_deg, energy_keV;
    };
    const Case cases[] = {
        {2, kHelium_u, 14, kSilicon28_u, 170, 2000},
        {2, kHelium_u, 79, 196.966552, 150, 1500},
        {1, 1.007825, 8, 15.994915, 125.26, 100},
        {2, kHelium_u, 6, 12.0, 90, 400},
    };
    for (const Case& c : cases) {
        const double theta = c.theta_deg * kPi / 180.0;
        const double expected =
            RutherfordThroughCentreOfMass(c.z1, c.z2, theta, c.m1, c.m2, c.energy_keV);
        EXPECT_NEAR(RutherfordLab(c.z1, c.z2, theta, c.m1, c.m2, c.energy_keV), expected,
                    expected * 1e-12)
            << c.z2 << " at " << c.theta_deg;
    }
    // 2 MeV He on Si at 170 degrees: about a quarter barn.
    EXPECT_NEAR(RutherfordLab(2, 14, 170 * kPi / 180, kHelium_u, kSilicon28_u, 2000), 0.25, 0.02);
    // A target lighter than the ion does not scatter it to 150 degrees.
    EXPECT_EQ(RutherfordLab(2, 1, 150 * kPi / 180, kHelium_u, 1.007825, 1000), 0.0);
}

// An ion scattered by an atom no heavier than itself cannot go backwards at
// all, even where m1 sin(theta) < m2 would allow the angle on the forward
// side.
TEST(RutherfordLab, NoBackwardScatteringOffAnAtomNoHeavierThanTheIon) {
    // He on He: 60 degrees is reached, 120 degrees (same sine) is not.
    const double forward = 60 * kPi / 180;
    const double expected =
        RutherfordThroughCentreOfMass(2, 2, forward, kHelium_u, kHelium_u, 1000);
    EXPECT_NEAR(RutherfordLab(2, 2, forward, kHelium_u, kHelium_u, 1000), expected,
                expected * 1e-12);
    EXPECT_EQ(RutherfordLab(2, 2, 120 * kPi / 180, kHelium_u, kHelium_u, 1000), 0.0);
    EXPECT_EQ(ScreenedRutherford(2, 2, 120 * kPi / 180, kHelium_u, kHelium_u, 1000), 0.0);
    // Helium on hydrogen at 175 degrees: m1 sin(175) = 0.35 u < m2, yet out
    // of reach.
    EXPECT_EQ(RutherfordLab(2, 1, 175 * kPi / 180, kHelium_u, 1.007825, 1000), 0.0);
}

TEST(ScreenedRutherford, ReducedByTheScreeningEnergyOverTheCentreOfMassEnergy) {
    const double theta = 150 * kPi / 180;
    // V1 = 48.73 * 2 * 14 * sqrt(2^(2/3) + 14^(2/3)) = 3710.72 eV; Ecm of
    // 100 keV He on 28Si = 100000 * 27.977 / 31.9795 eV.
    const double v1_eV = 3710.72164848822;
    const double centre_of_mass_eV = 1e5 * kSilicon28_u / (kSilicon28_u + kHelium_u);
    const double unscreened = RutherfordLab(2, 14, theta, kHelium_u, kSilicon28_u, 100);
    EXPECT_NEAR(ScreenedRutherford(2, 14, theta, kHelium_u, kSilicon28_u, 100),
                unscreened / (1.0 + v1_eV / centre_of_mass_eV), unscreened * 1e-10);
}

TEST(IonFraction, FitInEnergyForProtonsAndInEnergyPerMassOtherwise) {
    // 0.94711 - 0.60883 exp(-(x - 17.63145) / 54.2469), by hand:
    // x = 100 keV gives 0.8137386; x = 400 / 4.0026 gives 0.8135788.
    EXPECT_NEAR(IonFraction(1, 1.007825, 100), 0.8137386, 1e-7);
    EXPECT_NEAR(IonFraction(2, 4.0026, 400), 0.8135788, 1e-7);
}

class MouseReadOutTest : public ::testing::Test {
protected:
    void Set(MainEdit edit, std::string text) { parameters.Text(edit) = std::move(text); }
    void SetUp() override {
        Set(MainEdit::Z1Number, "2");
        Set(MainEdit::Z1Mass, "4.0026");
        Set(MainEdit::Energy, "100");
        Set(MainEdit::Theta1, "0");
        Set(MainEdit::ScatteringAngle, "150");
        Set(MainEdit::TotalCurrent, "10");
        Set(MainEdit::SolidAngle, "0.764");
        Set(MainEdit::EditFraction, "0.7");
        Set(MainEdit::DetecEfficiency, "0.44");
        parameters.cross_section = CrossSectionModel::Rutherford;
        parameters.fraction = FractionModel::Fixed;
    }
    double Silicon28Energy() const {
        return 100.0 * KinematicFactor(kHelium_u, kSilicon28_u, 150 * kPi / 180);
    }
    MainParameters parameters = InitialMainParameters();
};

TEST(YieldText, ShowsTheSpectraThatReachTheEnergy) {
    EXPECT_EQ(YieldText({.simulated = 12.0, .measured = std::nullopt}), "12.000 (sim.)");
    EXPECT_EQ(YieldText({.simulated = std::nullopt, .measured = 0.5}), "0.500 (exp.)");
    EXPECT_EQ(YieldText({}), "-");
}

TEST(ValueAt, InterpolatesBetweenNeighboursOfTheCurveThatSpansX) {
    // Energies fall along an RBS file; a second curve (another layer block)
    // is only reached where the first does not span x.
    const Series series{{{{30.0, 10.0}, {20.0, 30.0}, {10.0, 50.0}}, {{5.0, 1.0}, {1.0, 3.0}}}};
    struct Case {
        double x;
        std::optional<double> value;
    };
    const Case cases[] = {{30.0, 10.0},        {25.0, 20.0}, {12.5, 45.0},        {10.0, 50.0},
                          {7.0, std::nullopt}, {2.0, 2.5},   {31.0, std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<double> value = ValueAt(series, c.x);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.x;
        if (value) {
            EXPECT_NEAR(*value, *c.value, 1e-12) << c.x;
        }
    }
    EXPECT_FALSE(ValueAt(Series{}, 1.0).has_value());
}

TEST_F(MouseReadOutTest, HeliumOnSilicon28NamesTheIsotopeAndTheYieldOf1e15Atoms) {
    const std::optional<ReadOutLabels> labels =
        MouseReadOut(Silicon28Energy(), {.simulated = 123.4567, .measured = 130.0}, parameters);
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(labels->energy, "58.401");  // 100 keV times K = 0.5840087
    EXPECT_EQ(labels->yield, "123.457 (sim.), 130.000 (exp.)");
    EXPECT_EQ(labels->mass, "27.977");
    EXPECT_EQ(labels->element, "Si28(92.2), Si");

    // Q/e ions, times the Rutherford cross section of silicon's standard
    // mass at the beam energy, the solid angle, F, eta and 1E15 atoms/cm2.
    const double ions = 10e-6 / 1.602e-19;
    const double sigma_cm2 =
        RutherfordThroughCentreOfMass(2, 14, 150 * sintrel::kLegacyReadoutPi_3_1415926535 / 180,
                                      kHelium_u, 28.0855, 100) *
        1e-24;
    const double expected = ions * sigma_cm2 * 0.764e-3 * 0.7 * 0.44 * 1e15;
    ASSERT_TRUE(labels->pseudo_sigma.has_value());
    const std::string& text = *labels->pseudo_sigma;
    EXPECT_NEAR(std::stod(text), expected, expected * 1e-5) << text;
    EXPECT_EQ(text.substr(text.size() - 5), " (Si)") << text;
    EXPECT_NE(text.find("e+"), std::string::npos) << text;
}

TEST_F(MouseReadOutTest, ChoicesOfCrossSectionAndFractionChangeTheYield) {
    const double energy = Silicon28Energy();
    const double rutherford_fixed = std::stod(*MouseReadOut(energy, {}, parameters)->pseudo_sigma);
    parameters.cross_section = CrossSectionModel::Screened;
    parameters.fraction = FractionModel::EnergyDependent;
    const double screened_fit = std::stod(*MouseReadOut(energy, {}, parameters)->pseudo_sigma);
    const double screening =
        ScreenedRutherford(2, 14, 150 * sintrel::kLegacyReadoutPi_3_1415926535 / 180, kHelium_u,
                           28.0855, 100) /
        RutherfordLab(2, 14, 150 * sintrel::kLegacyReadoutPi_3_1415926535 / 180, kHelium_u, 28.0855,
                      100);
    const double fraction = IonFraction(2, kHelium_u, energy) / 0.7;
    EXPECT_NEAR(screened_fit, rutherford_fixed * screening * fraction, rutherford_fixed * 1e-5);
}

TEST_F(MouseReadOutTest, OutsideOneKeVToBeyondTheBeamNothingChanges) {
    EXPECT_FALSE(MouseReadOut(1.0, {}, parameters).has_value());
    EXPECT_FALSE(MouseReadOut(110.01, {}, parameters).has_value());
    EXPECT_TRUE(MouseReadOut(109.9, {}, parameters).has_value());
    Set(MainEdit::Energy, "x");
    EXPECT_FALSE(MouseReadOut(50.0, {}, parameters).has_value());
}

TEST_F(MouseReadOutTest, WithoutAMassOrWithAValueBeingTypedThoseLabelsStay) {
    // Above the beam energy no target mass scatters the beam there.
    const std::optional<ReadOutLabels> above = MouseReadOut(105.0, {}, parameters);
    ASSERT_TRUE(above.has_value());
    EXPECT_EQ(above->energy, "105.000");
    EXPECT_FALSE(above->mass.has_value());
    EXPECT_FALSE(above->element.has_value());
    EXPECT_FALSE(above->pseudo_sigma.has_value());

    Set(MainEdit::TotalCurrent, "");
    const std::optional<ReadOutLabels> typing = MouseReadOut(Silicon28Energy(), {}, parameters);
    EXPECT_EQ(typing->mass, "27.977");
    EXPECT_FALSE(typing->pseudo_sigma.has_value());

    Set(MainEdit::ScatteringAngle, "");
    EXPECT_FALSE(MouseReadOut(Silicon28Energy(), {}, parameters)->mass.has_value());
}

}  // namespace
}  // namespace korvane
