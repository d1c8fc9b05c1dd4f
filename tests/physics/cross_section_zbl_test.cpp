#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/physics/cross_section.h"
#include "engine/physics/screened_cross_section.h"
#include "engine/physics/screened_potential.h"
#include "engine/physics/screened_scattering.h"

namespace sintrel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHelium4_amu = 4.002603;
constexpr double kHydrogen1_amu = 1.007825;
constexpr double kOxygen16_amu = 15.994915;
constexpr double kSilicon28_amu = 27.976927;
constexpr double kGold197_amu = 196.966552;

// Independent model of the same physics: the universal potential written out
// here, the distance of closest approach by bisection, and the classical
// deflection integral
//   theta = pi - 2 p \int_{r0}^{inf} dr / (r^2 sqrt(1 - V(r)/E - p^2/r^2))
// by Gauss-Legendre quadrature after r = r0 / (1 - s^2), which removes the
// square-root singularity at r0.
class ClassicalScattering {
public:
    ClassicalScattering(double z1, double z2, double ecm_eV)
        : z1z2_e2_(z1 * z2 * 2.3069727328e-19),
          energy_erg_(ecm_eV * 1.6021e-12),
          screening_length_cm_(0.8853 * 5.29e-9 / (std::pow(z1, 0.23) + std::pow(z2, 0.23))) {}

    double potential_erg(double r_cm) const {
        const double x = r_cm / screening_length_cm_;
        const double phi = 0.1818 * std::exp(-3.2 * x) + 0.5099 * std::exp(-0.9423 * x) +
                           0.2802 * std::exp(-0.4029 * x) + 0.02817 * std::exp(-0.2016 * x);
        return z1z2_e2_ * phi / r_cm;
    }

    double radial_factor(double r_cm, double p_cm) const {
        return 1.0 - potential_erg(r_cm) / energy_erg_ - p_cm * p_cm / (r_cm * r_cm);
    }

    double closest_approach_cm(double p_cm) const {
        double low = 1e-16;
        double high = 1e-4;
        for (int i = 0; i < 200; ++i) {
            const double mid = std::sqrt(low * high);
            (radial_factor(mid, p_cm) < 0.0 ? low : high) = mid;
        }
        return high;
    }

    double deflection_rad(double p_cm) const {
        static constexpr std::array<double, 5> nodes{0.1488743389816312, 0.4333953941292472,
                                                     0.6794095682990244, 0.8650633666889845,
                                                     0.9739065285171717};
        static constexpr std::array<double, 5> weights{0.2955242247147529, 0.2692667193099963,
                                                       0.2190863625159820, 0.1494513491505806,
                                                       0.0666713443086881};
        const double r0 = closest_approach_cm(p_cm);
        auto integrand = [&](double s) {
            const double r = r0 / (1.0 - s * s);
            return 2.0 * s / std::sqrt(radial_factor(r, p_cm));
        };
        auto panel = [&](double a, double b) {
            const double centre = 0.5 * (a + b);
            const double half = 0.5 * (b - a);
            double sum = 0.0;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                sum += weights[i] *
                       (integrand(centre - half * nodes[i]) + integrand(centre + half * nodes[i]));
            }
            return sum * half;
        };
        // Panels shrink geometrically towards s = 1 (large r), where the
        // screening acts when r0 is small.
        double integral = 0.0;
        double start = 0.0;
        for (int k = 1; k <= 45; ++k) {
            const double end = 1.0 - std::ldexp(1.0, -k);
            for (int j = 0; j < 8; ++j) {
                integral +=
                    panel(start + (end - start) * j / 8.0, start + (end - start) * (j + 1) / 8.0);
            }
            start = end;
        }
        integral += panel(start, 1.0);
        return kPi - 2.0 * p_cm / r0 * integral;
    }

private:
    double z1z2_e2_;
    double energy_erg_;
    double screening_length_cm_;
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

// The magic formula is a fit to the deflection integral; Biersack and
// Haggmark quote a few per cent. Here it must stay within 3 % from glancing to
// nearly head-on collisions.
TEST(ScatteringAngleCm, FollowsTheClassicalDeflectionIntegral) {
    for (const Collision& c : kCollisions) {
        const double a = universal_screening_length(c.z1, c.z2);
        for (double ecm_eV : {1.0e3, 1.0e4, 1.0e5, 1.0e6}) {
            const ClassicalScattering exact(c.z1, c.z2, ecm_eV);
            for (double p_over_a : {1e-4, 1e-3, 1e-2, 0.1, 0.5, 1.0, 2.0}) {
                const double p = p_over_a * a;
                const double reference = exact.deflection_rad(p);
                if (reference < 0.05) continue;  // glancing, irrelevant for backscattering
                EXPECT_NEAR(scattering_angle_cm(c.z1, c.z2, ecm_eV, p), reference, 0.03 * reference)
                    << c.label << " Ecm=" << ecm_eV << " p/a=" << p_over_a;
            }
        }
    }
}

TEST(ScatteringAngleCm, ClosestApproachIsTheTurningPoint) {
    const ClassicalScattering model(2, 79, 5.0e4);
    const double a = universal_screening_length(2, 79);
    for (double p_over_a : {0.0, 1e-3, 0.1, 1.0, 5.0}) {
        const double p = p_over_a * a;
        EXPECT_NEAR(closest_approach(2, 79, 5.0e4, p), model.closest_approach_cm(p),
                    1e-7 * model.closest_approach_cm(p))
            << "p/a=" << p_over_a;
    }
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
    }
    // Unscreened at the nucleus: the four weights add up to 1.00007.
    EXPECT_NEAR(interatomic_potential(2, 14, 1e-20, PotentialQuantity::Screening), 1.00007, 1e-9);
}

// Independent evaluation of the laboratory cross section from the same
// deflection function: the impact parameter by bisection, dp/dtheta by a
// central difference, sigma_cm = p / sin(theta_cm) |dp/dtheta_cm|, then
// d Omega_cm / d Omega_lab = sin^2 theta_cm / (sin^2 theta cos(theta_cm - theta)).
double reference_zbl_lab(const Collision& c, double energy_eV, double theta) {
    const double ecm = energy_eV * c.m2 / (c.m1 + c.m2);
    const double theta_cm = theta + std::asin(c.m1 / c.m2 * std::sin(theta));
    auto impact_parameter = [&](double angle) {
        double low = 1e-16;
        double high = 1e-6;
        for (int i = 0; i < 200; ++i) {
            const double mid = std::sqrt(low * high);
            (scattering_angle_cm(c.z1, c.z2, ecm, mid) > angle ? low : high) = mid;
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

TEST(ScreenedCrossSection, AgreesWithIndependentEvaluation) {
    for (const Collision& c : kCollisions) {
        for (double energy_eV : {1.0e4, 1.0e5, 2.0e6}) {
            for (double angle_deg : {45.0, 90.0, 135.0, 170.0, 179.0, 179.9}) {
                const double theta = angle_deg * kPi / 180.0;
                const double expected = reference_zbl_lab(c, energy_eV, theta);
                EXPECT_NEAR(screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta),
                            expected, 2e-3 * expected)
                    << c.label << " E=" << energy_eV << " angle=" << angle_deg;
            }
        }
    }
}

// Screening matters less the harder the collision: the ratio to Rutherford
// rises steadily with energy, is far below 1 at 10 keV and within half a per
// cent of 1 at 1 GeV.
TEST(ScreenedCrossSection, TendsToRutherfordAtHighEnergy) {
    for (const Collision& c : kCollisions) {
        const double theta = 170.0 * kPi / 180.0;
        double previous_ratio = 0.0;
        for (double energy_eV = 1.0e4; energy_eV <= 1.0e9; energy_eV *= 10.0) {
            const double ratio = screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta) /
                                 rutherford_lab(c.z1, c.z2, c.m1, c.m2, energy_eV, theta);
            EXPECT_GT(ratio, previous_ratio) << c.label << " E=" << energy_eV;
            EXPECT_LT(ratio, 1.0) << c.label << " E=" << energy_eV;
            if (energy_eV == 1.0e4) {
                EXPECT_LT(ratio, 0.8) << c.label;
            }
            if (energy_eV == 1.0e9) {
                EXPECT_GT(ratio, 0.995) << c.label;
            }
            previous_ratio = ratio;
        }
    }
}

// Coaxial geometries scatter at (or next to) 180 degrees, where the impact
// parameter goes to 0 and p / sin(theta) to 0/0: the value must continue the
// curve. (The magic formula's B^beta with beta slightly above 1 makes its
// cross section creep up like (pi - theta)^(2/beta - 2) towards 180 degrees,
// by about half a per cent between 0.003 and 0.001 rad at 10 keV; hence 1 %.)
TEST(ScreenedCrossSection, FiniteAndSmoothUpTo180Degrees) {
    for (const Collision& c : kCollisions) {
        for (double energy_eV : {1.0e4, 1.0e6}) {
            const double reference = reference_zbl_lab(c, energy_eV, kPi - 0.003);
            for (double theta : {kPi - 0.003, kPi - 1e-4, 3.141592653589, kPi}) {
                EXPECT_NEAR(screened_cross_section(c.z1, c.z2, c.m1, c.m2, energy_eV, theta),
                            reference, 1e-2 * reference)
                    << c.label << " E=" << energy_eV << " theta=" << theta;
            }
        }
    }
}

}  // namespace
}  // namespace sintrel
