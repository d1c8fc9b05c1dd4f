#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/engine_stop.h"
#include "engine/physics/cross_section.h"
#include "engine/physics/gauss_legendre.h"
#include "engine/physics/screened_cross_section.h"
#include "engine/physics/screened_potential.h"
#include "engine/physics/screened_scattering.h"

namespace sintrel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kHelium4_amu = 4.002603;
constexpr double kHydrogen1_amu = 1.007825;
constexpr double kOxygen16_amu = 15.994915;
constexpr double kSilicon28_amu = 27.976927;
constexpr double kGold197_amu = 196.966552;
constexpr double kE2_eV_cm = 2.3069727328e-19 / 1.6021e-12;  // e^2 as the potential uses it

// Independent model of the same physics: the universal potential written out
// here, the distance of closest approach by bisection, and the classical
// deflection integral
//   theta = pi - 2 p \int_{r0}^{inf} dr / (r^2 sqrt(1 - V(r)/E - p^2/r^2))
// after r = r0 cosh(w), which turns the square-root singularity at r0 into a
// smooth, even integrand in w that falls like exp(-w); the midpoint rule on
// [0, 60] then converges faster than any power of its step.
class ClassicalScattering {
public:
    ClassicalScattering(double z1, double z2, double ecm_eV, bool screened = true)
        : z1z2_e2_eV_cm_(z1 * z2 * kE2_eV_cm),
          energy_eV_(ecm_eV),
          screening_length_cm_(0.8853 * 5.29e-9 / (std::pow(z1, 0.23) + std::pow(z2, 0.23))),
          screened_(screened) {}

    double potential_eV(double r_cm) const {
        const double x = r_cm / screening_length_cm_;
        const double phi =
            screened_ ? 0.1818 * std::exp(-3.2 * x) + 0.5099 * std::exp(-0.9423 * x) +
                            0.2802 * std::exp(-0.4029 * x) + 0.02817 * std::exp(-0.2016 * x)
                      : 1.0;
        return z1z2_e2_eV_cm_ * phi / r_cm;
    }

    double radial_factor(double r_cm, double p_cm) const {
        return 1.0 - potential_eV(r_cm) / energy_eV_ - p_cm * p_cm / (r_cm * r_cm);
    }

    double closest_approach_cm(double p_cm) const {
        double low = 1e-16;
        double high = 1e-4;
        for (int i = 0; i < 400; ++i) {
            const double mid = high > 2.0 * low ? std::sqrt(low * high) : 0.5 * (low + high);
            if (mid <= low || mid >= high) break;
            (radial_factor(mid, p_cm) < 0.0 ? low : high) = mid;
        }
        return high;
    }

    double deflection_rad(double p_cm) const {
        const double r0 = closest_approach_cm(p_cm);
        constexpr double kStep = 0.01;
        double sum = 0.0;
        for (double w = 0.5 * kStep; w < 60.0; w += kStep) {
            const double c = std::cosh(w);
            sum += std::sinh(w) / (c * c * std::sqrt(radial_factor(r0 * c, p_cm)));
        }
        return kPi - 2.0 * p_cm / r0 * sum * kStep;
    }

private:
    double z1z2_e2_eV_cm_;
    double energy_eV_;
    double screening_length_cm_;
    bool screened_;
};

struct Collision {
    const char* label;
    double z1, z2, m1, m2;
};

const Collision kCollisions[] = {
    {"He on Si", 2, 14, kHelium4_amu, kSilicon28_amu},
    {"He on Au", 2, 79, kHelium4_amu, kGold197_amu},
    {"H on Si", 1, 14, kHydrogen1_amu, kSilicon28_amu},
    {"He on O", 2, 8, kHelium4_amu, kOxygen16_amu},
};
const Collision kHeliumOnGold = kCollisions[1];

double centre_of_mass_energy_eV(const Collision& c, double energy_eV) {
    return energy_eV * c.m2 / (c.m1 + c.m2);
}

// Rutherford's laboratory cross section (barn/sr), written out by hand.
double rutherford_by_hand(const Collision& c, double energy_eV, double theta) {
    const double x = c.m1 / c.m2 * std::sin(theta);
    const double root = std::sqrt(1.0 - x * x);
    const double half_diameter = c.z1 * c.z2 * 1.439968e-7 / (2.0 * energy_eV);  // cm
    return half_diameter * half_diameter * std::pow(std::cos(theta) + root, 2) /
           (root * std::pow(std::sin(theta), 4)) * 1e24;
}

// sigma_cm = p / sin(theta_cm) |dp/dtheta_cm| from a deflection function,
// the impact parameter by bisection and dp/dtheta by a central difference,
// then d Omega_cm / d Omega_lab = sin^2 theta_cm / (sin^2 theta cos(theta_cm - theta)).
template <typename Deflection>
double lab_cross_section(const Collision& c, double theta, Deflection deflection) {
    const double theta_cm = theta + std::asin(c.m1 / c.m2 * std::sin(theta));
    auto impact_parameter = [&](double angle) {
        double low = 1e-16;
        double high = 1e-6;
        for (int i = 0; i < 80; ++i) {
            const double mid = std::sqrt(low * high);
            (deflection(mid) > angle ? low : high) = mid;
        }
        return std::sqrt(low * high);
    };
    const double p = impact_parameter(theta_cm);
    const double h = 1e-4 * std::min(theta_cm, kPi - theta_cm);
    const double dp_dtheta =
        (impact_parameter(theta_cm + h) - impact_parameter(theta_cm - h)) / (2.0 * h);
    const double sigma_cm = p / std::sin(theta_cm) * std::fabs(dp_dtheta);
    const double jacobian = std::pow(std::sin(theta_cm), 2) /
                            (std::pow(std::sin(theta), 2) * std::cos(theta_cm - theta));
    return sigma_cm * jacobian * 1e24;
}

// The quadrature must reach the independent integral within 3E-7 of
// pi - theta (its own error is below 3E-8; the rest is the reference's
// bisection and midpoint sums), from glancing to head-on collisions and
// reduced energies from about 0.01 to 1E4.
TEST(ScatteringAngleCm, FollowsTheClassicalDeflectionIntegral) {
    for (const Collision& c : kCollisions) {
        const double a = universal_screening_length(c.z1, c.z2);
        for (double ecm_eV : {1.0e3, 1.0e4, 1.0e5, 1.0e6, 1.0e7}) {
            const ClassicalScattering exact(c.z1, c.z2, ecm_eV);
            for (double p_over_a : {0.0, 1e-5, 1e-4, 1e-3, 1e-2, 0.1, 0.5, 1.0, 2.0}) {
                const double p = p_over_a * a;
                const double reference = exact.deflection_rad(p);
                if (reference < 20.0 * kDegree) continue;  // glancing, not backscattering
                EXPECT_NEAR(scattering_angle_cm(c.z1, c.z2, ecm_eV, p), reference,
                            3e-7 * (kPi - reference) + 1e-15)
                    << c.label << " Ecm=" << ecm_eV << " p/a=" << p_over_a;
            }
        }
    }
}

// Doubling the Gauss-Legendre points changes pi - theta by less than 3E-8
// over the range the cross section uses; halving them visibly does more,
// so the comparison can tell a converged rule from one that is not.
TEST(ScatteringAngleCm, QuadratureHasConvergedAtItsNumberOfPoints) {
    constexpr int kPoints = kDeflectionQuadraturePoints;
    constexpr auto fewer = gauss_legendre_rule<kPoints / 4>();
    constexpr auto rule = gauss_legendre_rule<kPoints>();
    constexpr auto doubled = gauss_legendre_rule<2 * kPoints>();
    double largest_change_fewer = 0.0;
    for (const Collision& c : kCollisions) {
        const double a = universal_screening_length(c.z1, c.z2);
        for (double ecm_eV : {3.0e2, 1.0e4, 3.0e5, 1.0e7, 1.0e8}) {
            for (double p_over_a : {1e-7, 1e-5, 1e-3, 1e-2, 0.1, 1.0, 3.0}) {
                const double p = p_over_a * a;
                const double fine = scattering_angle_cm(c.z1, c.z2, ecm_eV, p, Screening::Universal,
                                                        doubled.nodes, doubled.weights);
                if (fine < 20.0 * kDegree) continue;
                const double normal = scattering_angle_cm(
                    c.z1, c.z2, ecm_eV, p, Screening::Universal, rule.nodes, rule.weights);
                EXPECT_DOUBLE_EQ(normal, scattering_angle_cm(c.z1, c.z2, ecm_eV, p));
                EXPECT_NEAR(normal, fine, 3e-8 * (kPi - fine))
                    << c.label << " Ecm=" << ecm_eV << " p/a=" << p_over_a;
                const double coarse = scattering_angle_cm(
                    c.z1, c.z2, ecm_eV, p, Screening::Universal, fewer.nodes, fewer.weights);
                largest_change_fewer =
                    std::max(largest_change_fewer, std::fabs(coarse - fine) / (kPi - fine));
            }
        }
    }
    EXPECT_GT(largest_change_fewer, 1e-7);
}

// Gauss-Legendre rules: weights add up to 1, and the rule integrates x^(2N-1)
// on [0, 1] exactly (1 / 2N) with all nodes inside the interval.
TEST(GaussLegendreRule, IntegratesPolynomialsUpToDegree2NMinus1) {
    constexpr auto rule = gauss_legendre_rule<12>();
    double weight_sum = 0.0;
    double top_moment = 0.0;
    for (int i = 0; i < 12; ++i) {
        weight_sum += rule.weights[i];
        top_moment += rule.weights[i] * std::pow(rule.nodes[i], 23);
        EXPECT_GT(rule.nodes[i], 0.0);
        EXPECT_LT(rule.nodes[i], 1.0);
    }
    EXPECT_NEAR(weight_sum, 1.0, 1e-15);
    EXPECT_NEAR(top_moment, 1.0 / 24.0, 1e-15);
}

// With the screening function set to 1 the potential is Coulomb's: the
// deflection is tan(theta/2) = d / (2 p) with the collision diameter
// d = Z1 Z2 e^2 / Ecm, and the turning point d/2 + sqrt(d^2/4 + p^2).
TEST(ScatteringAngleCm, UnscreenedPotentialGivesRutherfordOrbits) {
    for (const Collision& c : kCollisions) {
        for (double ecm_eV : {1.0e3, 1.0e6}) {
            const double d = c.z1 * c.z2 * kE2_eV_cm / ecm_eV;
            for (double p_over_d : {0.0, 1e-4, 0.01, 0.3, 1.0, 2.5}) {
                const double p = p_over_d * d;
                const double theta = 2.0 * std::atan2(d, 2.0 * p);
                EXPECT_NEAR(scattering_angle_cm(c.z1, c.z2, ecm_eV, p, Screening::None), theta,
                            1e-12 * (kPi - theta) + 1e-15)
                    << c.label << " p/d=" << p_over_d;
                const double turn = 0.5 * d + std::sqrt(0.25 * d * d + p * p);
                EXPECT_NEAR(closest_approach(c.z1, c.z2, ecm_eV, p, Screening::None), turn,
                            1e-13 * turn)
                    << c.label << " p/d=" << p_over_d;
            }
        }
    }
}

TEST(ScatteringAngleCm, ClosestApproachIsTheTurningPoint) {
    const ClassicalScattering model(2, 79, 5.0e4);
    const double a = universal_screening_length(2, 79);
    for (double p_over_a : {0.0, 1e-3, 0.1, 1.0, 5.0, 50.0}) {
        const double p = p_over_a * a;
        EXPECT_NEAR(closest_approach(2, 79, 5.0e4, p), model.closest_approach_cm(p),
                    1e-13 * model.closest_approach_cm(p))
            << "p/a=" << p_over_a;
    }
}

TEST(ScatteringAngleCm, CollisionWithoutEnergyStopsTheRun) {
    EXPECT_THROW(closest_approach(2, 79, 0.0, 1e-9), EngineStop);
    EXPECT_THROW(scattering_angle_cm(2, 79, -5.0, 1e-9), EngineStop);
}

TEST(InteratomicPotential, DerivativeAndCoulombLimit) {
    const double a = universal_screening_length(2, 14);
    for (double x : {0.05, 0.3, 1.0, 4.0}) {
        const double r = x * a;
        const double h = 1e-6 * r;
        const double numeric = (interatomic_potential(2, 14, r + h, PotentialQuantity::Energy) -
                                interatomic_potential(2, 14, r - h, PotentialQuantity::Energy)) /
                               (2.0 * h);
        const double analytic = interatomic_potential(2, 14, r, PotentialQuantity::Derivative);
        EXPECT_NEAR(analytic, numeric, 1e-7 * std::fabs(numeric)) << "r/a=" << x;
        EXPECT_LT(analytic, 0.0);
        EXPECT_DOUBLE_EQ(interatomic_potential(2, 14, r, PotentialQuantity::Energy),
                         2 * 14 * 2.3069727328e-19 / r *
                             interatomic_potential(2, 14, r, PotentialQuantity::Screening));
        EXPECT_DOUBLE_EQ(
            interatomic_potential(2, 14, r, PotentialQuantity::Derivative, Screening::None),
            -2 * 14 * 2.3069727328e-19 / (r * r));
    }
    // Unscreened at the nucleus: the four weights add up to 1.00007.
    EXPECT_NEAR(interatomic_potential(2, 14, 1e-20, PotentialQuantity::Screening), 1.00007, 1e-9);
}

// The whole route (impact-parameter search, sigma from dtheta/dp) in the
// bare Coulomb potential must give Rutherford's cross section at every
// angle from 20 to 179 degrees.
TEST(ScreenedCrossSection, UnscreenedRouteGivesRutherford) {
    for (const Collision& c : kCollisions) {
        for (double energy_eV : {1.0e3, 1.0e5, 2.0e6}) {
            for (int degrees = 20; degrees <= 179; ++degrees) {
                const double theta = degrees * kDegree;
                const double expected = rutherford_by_hand(c, energy_eV, theta);
                EXPECT_NEAR(screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta,
                                                   Screening::None),
                            expected, 1e-5 * expected)
                    << c.label << " E=" << energy_eV << " angle=" << degrees;
            }
        }
    }
}

// The cross section from the independent deflection integral, found by its
// own search and difference, for the cases the magic formula got wrong: He
// on Au at 2 MeV and 170 degrees (it gave 0.938 of Rutherford), at 2 keV and
// 179 degrees (0.0681) and at 10 MeV (0.969).
TEST(ScreenedCrossSection, MatchesTheIndependentClassicalCrossSection) {
    const Collision& c = kHeliumOnGold;
    const struct {
        double energy_eV;
        double degrees;
    } cases[] = {{2.0e6, 170.0}, {2.0e3, 179.0}, {1.0e7, 170.0}, {1.0e5, 120.0}};
    for (const auto& k : cases) {
        const double theta = k.degrees * kDegree;
        const ClassicalScattering exact(c.z1, c.z2, centre_of_mass_energy_eV(c, k.energy_eV));
        const double expected =
            lab_cross_section(c, theta, [&](double p) { return exact.deflection_rad(p); });
        const double value = screened_cross_section(c.z1, c.z2, c.m1, c.m2, k.energy_eV, theta);
        EXPECT_NEAR(value, expected, 1e-5 * expected)
            << "E=" << k.energy_eV << " angle=" << k.degrees;
        EXPECT_NEAR(value / rutherford_lab(c.z1, c.z2, c.m1, c.m2, k.energy_eV, theta),
                    expected / rutherford_by_hand(c, k.energy_eV, theta), 1e-5)
            << "E=" << k.energy_eV << " angle=" << k.degrees;
    }
}

// The search and difference of the engine against the same evaluation on
// the engine's own deflection function, over the collisions, energies and
// angles of backscattering.
TEST(ScreenedCrossSection, AgreesWithIndependentEvaluation) {
    for (const Collision& c : kCollisions) {
        for (double energy_eV : {1.0e4, 1.0e5, 2.0e6}) {
            const double ecm = centre_of_mass_energy_eV(c, energy_eV);
            for (double angle_deg : {45.0, 90.0, 135.0, 170.0, 179.0, 179.9}) {
                const double theta = angle_deg * kDegree;
                const double expected = lab_cross_section(
                    c, theta, [&](double p) { return scattering_angle_cm(c.z1, c.z2, ecm, p); });
                EXPECT_NEAR(screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta),
                            expected, 1e-5 * expected)
                    << c.label << " E=" << energy_eV << " angle=" << angle_deg;
            }
        }
    }
}

// Screening matters less the harder the collision: the ratio to Rutherford
// rises steadily with energy and is well below 1 at 10 keV (the screened
// Rutherford estimate 1 / (1 + V1 / Ecm) gives 0.85 for H on Si, 0.81 for He
// on O and 0.53 for He on Au at 170 degrees). Close to the
// nucleus Phi(x) = Phi(0) - x sum(c_i d_i) + ..., so the potential is a
// Coulomb potential of strength Phi(0) Z1 Z2 e^2 lowered by the constant
// U = Z1 Z2 e^2 sum(c_i d_i) / a; an orbit in it is the Coulomb orbit at the
// energy Ecm + U, which gives sigma / sigma_R = Phi(0)^2 Ecm / (Ecm + U) at
// high energy. With Phi(0) = 1.00007 the ratio ends 1.4E-4 above 1.
TEST(ScreenedCrossSection, TendsToRutherfordAtHighEnergy) {
    constexpr double kPhiAtNucleus = 0.1818 + 0.5099 + 0.2802 + 0.02817;
    constexpr double kSlopeAtNucleus =
        0.1818 * 3.2 + 0.5099 * 0.9423 + 0.2802 * 0.4029 + 0.02817 * 0.2016;
    for (const Collision& c : kCollisions) {
        const double theta = 170.0 * kDegree;
        const double a = 0.8853 * 5.29e-9 / (std::pow(c.z1, 0.23) + std::pow(c.z2, 0.23));
        const double lowering_eV = c.z1 * c.z2 * kE2_eV_cm * kSlopeAtNucleus / a;
        double previous_ratio = 0.0;
        for (double energy_eV = 1.0e4; energy_eV <= 1.0e9; energy_eV *= 10.0) {
            const double ratio = screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta) /
                                 rutherford_lab(c.z1, c.z2, c.m1, c.m2, energy_eV, theta);
            const double ecm = centre_of_mass_energy_eV(c, energy_eV);
            const double asymptote = kPhiAtNucleus * kPhiAtNucleus * ecm / (ecm + lowering_eV);
            EXPECT_GT(ratio, previous_ratio) << c.label << " E=" << energy_eV;
            if (energy_eV == 1.0e4) {
                EXPECT_LT(ratio, 0.9) << c.label;
            }
            if (energy_eV >= 1.0e8) {
                EXPECT_NEAR(ratio, asymptote, 1e-6) << c.label << " E=" << energy_eV;
            }
            previous_ratio = ratio;
        }
    }
}

// Coaxial geometries scatter at (or next to) 180 degrees, where the impact
// parameter goes to 0 and p / sin(theta) to 0/0: the value must continue the
// curve, which is flat there (the cross section changes by about
// (pi - theta)^2 relative).
TEST(ScreenedCrossSection, FiniteAndSmoothUpTo180Degrees) {
    for (const Collision& c : kCollisions) {
        for (double energy_eV : {1.0e4, 1.0e6}) {
            const double ecm = centre_of_mass_energy_eV(c, energy_eV);
            const double reference = lab_cross_section(
                c, kPi - 0.003, [&](double p) { return scattering_angle_cm(c.z1, c.z2, ecm, p); });
            for (double theta : {kPi - 0.003, kPi - 1e-4, 3.141592653589, kPi}) {
                EXPECT_NEAR(screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta),
                            reference, 2e-5 * reference)
                    << c.label << " E=" << energy_eV << " theta=" << theta;
            }
        }
    }
}

}  // namespace
}  // namespace sintrel
