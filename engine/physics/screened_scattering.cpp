#include "engine/physics/screened_scattering.h"

#include <cmath>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/physical_constants.h"
#include "engine/physics/screened_potential.h"

namespace sintrel {
namespace {

constexpr double kClosestApproachTolerance = 1e-8;  // relative change of r
constexpr int kMaxNewtonSteps = 1000;

// Biersack-Haggmark coefficients for the universal potential.
constexpr double kMagicC1 = 0.99229;
constexpr double kMagicC2 = 0.011615;
constexpr double kMagicC3 = 0.007122;
constexpr double kMagicC4 = 9.3066;
constexpr double kMagicC5 = 14.813;

}  // namespace

double closest_approach(double z1, double z2, double ecm_eV, double impact_parameter_cm) {
    const double energy_erg = kErgPerElectronVolt * ecm_eV;
    const double p2 = impact_parameter_cm * impact_parameter_cm;
    const double screening_at_bohr_radius =
        interatomic_potential(z1, z2, kBohrRadius_cm, PotentialQuantity::Screening);
    double r =
        kElementaryChargeSquared_erg_cm * z1 * z2 * screening_at_bohr_radius / (2.0 * energy_erg);
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double v = interatomic_potential(z1, z2, r, PotentialQuantity::Energy);
        const double dv = interatomic_potential(z1, z2, r, PotentialQuantity::Derivative);
        const double g = 1.0 - v / energy_erg - p2 / (r * r);
        const double dg = -dv / energy_erg + 2.0 * p2 / (r * r * r);
        const double change = g / dg;
        r -= change;
        if (std::fabs(change / r) < kClosestApproachTolerance) return r;
    }
    throw EngineStop({"Universal-potential scattering: no distance of closest approach (Z1 = " +
                      std::to_string(z1) + ", Z2 = " + std::to_string(z2) +
                      ", Ecm = " + std::to_string(ecm_eV) +
                      " eV, p = " + std::to_string(impact_parameter_cm) + " cm)"});
}

double scattering_angle_cm(double z1, double z2, double ecm_eV, double impact_parameter_cm) {
    const double energy_erg = kErgPerElectronVolt * ecm_eV;
    const double a = universal_screening_length(z1, z2);
    const double r0 = closest_approach(z1, z2, ecm_eV, impact_parameter_cm);

    // Radius of curvature of the orbit at closest approach.
    const double v0 = interatomic_potential(z1, z2, r0, PotentialQuantity::Energy);
    const double dv0 = interatomic_potential(z1, z2, r0, PotentialQuantity::Derivative);
    const double curvature_radius = 2.0 * (energy_erg - v0) / (-dv0);

    // Reduced impact parameter, closest approach, curvature radius and energy.
    const double b = impact_parameter_cm / a;
    const double r0_reduced = r0 / a;
    const double rc_reduced = curvature_radius / a;
    const double epsilon = a * energy_erg / (z1 * z2 * kElementaryChargeSquared_erg_cm);
    const double root_epsilon = std::sqrt(epsilon);

    const double alpha = 1.0 + kMagicC1 / root_epsilon;
    const double beta = (kMagicC2 + root_epsilon) / (kMagicC3 + root_epsilon);
    const double big_a = 2.0 * alpha * epsilon * std::pow(b, beta);
    // gamma / (sqrt(1 + A^2) - A), written as gamma (sqrt(1 + A^2) + A) so that
    // large A loses no digits.
    const double big_g =
        (kMagicC5 + epsilon) / (kMagicC4 + epsilon) * (std::sqrt(1.0 + big_a * big_a) + big_a);
    const double correction = big_a * (r0_reduced - b) / (1.0 + big_g);
    const double cos_half_angle = (b + rc_reduced + correction) / (r0_reduced + rc_reduced);
    if (std::fabs(cos_half_angle) >= 1.0) return 0.0;
    return 2.0 * std::asin(std::sqrt(1.0 - cos_half_angle * cos_half_angle));
}

}  // namespace sintrel
