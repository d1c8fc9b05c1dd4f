#include "engine/physics/kinematics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace sintrel {
namespace {

constexpr double kHelium4_amu = 4.002603;
constexpr double kSilicon28_amu = 27.976927;
constexpr double kGold197_amu = 196.966552;
constexpr double kHydrogen1_amu = 1.007825;

double degrees(double angle_deg) {
    return angle_deg * std::numbers::pi / 180.0;
}

struct KinematicCase {
    const char* label;
    double m1_amu;
    double m2_amu;
    double angle_deg;
    double expected_k;  // published to five decimals
};

// Reference K values of common RBS/MEIS geometries, to the five decimals they
// are quoted with.
TEST(KinematicFactor, MatchesReferenceValues) {
    const KinematicCase cases[] = {
        {"4He on 28Si at 170 deg", kHelium4_amu, kSilicon28_amu, 170.0, 0.56446},
        {"4He on 28Si at 160 deg", kHelium4_amu, kSilicon28_amu, 160.0, 0.57180},
        {"4He on 197Au at 170 deg", kHelium4_amu, kGold197_amu, 170.0, 0.92249},
        {"H on 28Si at 125 deg", kHydrogen1_amu, kSilicon28_amu, 125.0, 0.89277},
        {"H on 197Au at 125 deg", kHydrogen1_amu, kGold197_amu, 125.0, 0.98403},
    };
    for (const KinematicCase& c : cases) {
        EXPECT_NEAR(kinematic_factor(c.m1_amu, c.m2_amu, degrees(c.angle_deg)), c.expected_k, 5e-6)
            << c.label;
    }
}

// Independent check: K from energy and momentum conservation written in the
// centre-of-mass frame, K = 1 - 2 m1 m2 (1 - cos theta_cm) / (m1 + m2)^2, with
// theta_cm from the laboratory angle.
TEST(KinematicFactor, AgreesWithCentreOfMassKinematics) {
    const double masses[][2] = {{kHydrogen1_amu, kSilicon28_amu},
                                {kHelium4_amu, 15.994915},
                                {kHelium4_amu, kGold197_amu},
                                {14.003074, 28.0}};
    for (const auto& pair : masses) {
        const double m1 = pair[0];
        const double m2 = pair[1];
        for (double angle_deg = 10.0; angle_deg <= 180.0; angle_deg += 10.0) {
            const double theta = degrees(angle_deg);
            const double theta_cm = theta + std::asin(m1 / m2 * std::sin(theta));
            const double expected =
                1.0 - 2.0 * m1 * m2 * (1.0 - std::cos(theta_cm)) / ((m1 + m2) * (m1 + m2));
            EXPECT_NEAR(kinematic_factor(m1, m2, theta), expected, 1e-12)
                << "m1=" << m1 << " m2=" << m2 << " angle=" << angle_deg;
        }
    }
}

TEST(KinematicFactor, IsZeroWhereTheProjectileCannotGo) {
    // Equal masses: the projectile stops dead in a head-on 90 degree event.
    EXPECT_NEAR(kinematic_factor(kHelium4_amu, kHelium4_amu, degrees(90.0)), 0.0, 1e-15);
    // He on H: m1 sin(theta) > m2 at 60 degrees...
    EXPECT_EQ(kinematic_factor(kHelium4_amu, kHydrogen1_amu, degrees(60.0)), 0.0);
    // ...and backwards at 170 degrees, where m1 sin(theta) < m2 but a heavier
    // projectile can never be turned back.
    EXPECT_EQ(kinematic_factor(kHelium4_amu, kHydrogen1_amu, degrees(170.0)), 0.0);
    EXPECT_EQ(kinematic_factor(kHydrogen1_amu, kHydrogen1_amu, degrees(120.0)), 0.0);
    // Below the largest angle arcsin(m2/m1) = 14.6 degrees the heavier
    // projectile does scatter (upper branch).
    const double theta = degrees(10.0);
    const double m1 = kHelium4_amu;
    const double m2 = kHydrogen1_amu;
    const double upper_branch = std::pow(
        (m1 * std::cos(theta) + std::sqrt(m2 * m2 - m1 * m1 * std::pow(std::sin(theta), 2))) /
            (m1 + m2),
        2);
    EXPECT_NEAR(kinematic_factor(m1, m2, theta), upper_branch, 1e-14);
    EXPECT_GT(upper_branch, 0.8);
}

TEST(KinematicFactor, BackscatteringAt180Degrees) {
    // K(180) = ((m2 - m1) / (m1 + m2))^2.
    const double expected =
        std::pow((kSilicon28_amu - kHelium4_amu) / (kSilicon28_amu + kHelium4_amu), 2);
    EXPECT_NEAR(kinematic_factor(kHelium4_amu, kSilicon28_amu, std::numbers::pi), expected, 1e-14);
}

// Round trip: the target mass recovered from the engine's own kinematic
// factor, over light and heavy targets, forward and backward angles, and a
// projectile heavier than the target at a forward angle it can reach.
TEST(TargetMassFromKinematicFactor, InvertsTheKinematicFactor) {
    struct MassCase {
        double m1_amu;
        double m2_amu;
    };
    const MassCase masses[] = {
        {kHelium4_amu, kSilicon28_amu}, {kHydrogen1_amu, 15.994915}, {kHelium4_amu, kGold197_amu},
        {kHelium4_amu, 12.0},           {14.003074, 28.0},           {kHydrogen1_amu, 2.014102}};
    const double angles_deg[] = {30.0, 90.0, 125.26, 150.0, 170.0, 180.0};
    for (const MassCase& c : masses) {
        for (double angle_deg : angles_deg) {
            const double theta = degrees(angle_deg);
            const double k = kinematic_factor(c.m1_amu, c.m2_amu, theta);
            const std::optional<double> mass =
                target_mass_amu_from_kinematic_factor(c.m1_amu, k, theta);
            ASSERT_TRUE(mass.has_value()) << c.m2_amu << " at " << angle_deg;
            EXPECT_NEAR(*mass, c.m2_amu, c.m2_amu * 1e-9) << c.m2_amu << " at " << angle_deg;
        }
    }
    // 4He on 1H at 10 degrees (below the largest angle arcsin(m2/m1)): the
    // quadratic's other root is negative, so the mass is still unique.
    const double forward = degrees(10.0);
    const double k_forward = kinematic_factor(kHelium4_amu, kHydrogen1_amu, forward);
    const std::optional<double> light =
        target_mass_amu_from_kinematic_factor(kHelium4_amu, k_forward, forward);
    ASSERT_TRUE(light.has_value());
    EXPECT_NEAR(*light, kHydrogen1_amu, kHydrogen1_amu * 1e-9);
}

// No positive finite mass gives the factor: the ion keeps all its energy
// (k = 1) or gains some (k > 1), the factor is negative, or the arguments are
// not numbers. For 0 <= k < 1 the discriminant b^2 - (k - 1) c is a sum of
// non-negative terms, so only a NaN reaches the discriminant test.
TEST(TargetMassFromKinematicFactor, NothingWhereNoMassGivesTheFactor) {
    const double theta = degrees(150.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct NoAnswer {
        const char* label;
        double m1_amu;
        double k;
        double angle_rad;
    };
    const NoAnswer cases[] = {
        {"k = 1", kHelium4_amu, 1.0, theta},
        {"k > 1", kHelium4_amu, 1.05, theta},
        {"k < 0", kHelium4_amu, -0.2, theta},
        {"k not a number", kHelium4_amu, nan, theta},
        {"discriminant not a number (angle NaN)", kHelium4_amu, 0.5, nan},
        {"massless projectile: root 0", 0.0, 0.5, theta},
    };
    for (const NoAnswer& c : cases) {
        EXPECT_FALSE(target_mass_amu_from_kinematic_factor(c.m1_amu, c.k, c.angle_rad).has_value())
            << c.label;
    }
}

TEST(EquivalentScatteringAngle, FoldsIntoZeroToPi) {
    const double pi = std::numbers::pi;
    const double cases[][2] = {
        {0.5, 0.5},          {pi, pi},  {pi + 0.1, pi - 0.1}, {-0.3, 0.3}, {2 * pi - 0.2, 0.2},
        {2 * pi + 0.4, 0.4}, {0.0, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(equivalent_scattering_angle(c[0]), c[1], 1e-14) << "angle " << c[0];
    }
    // The kinematic factor is the same on either side of the beam axis.
    EXPECT_NEAR(kinematic_factor(kHelium4_amu, kSilicon28_amu, degrees(183.0)),
                kinematic_factor(kHelium4_amu, kSilicon28_amu, degrees(177.0)), 1e-14);
}

}  // namespace
}  // namespace sintrel
