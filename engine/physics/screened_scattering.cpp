#include "engine/physics/screened_scattering.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/gauss_legendre.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

constexpr double kClosestApproachTolerance = 1e-14;  // relative change of r0
constexpr int kMaxClosestApproachSteps = 400;
constexpr int kMaxBracketHalvings = 2100;  // from any radius down to the smallest double
constexpr int kMaxBracketDoublings = 64;

constexpr GaussLegendreRule<kDeflectionQuadraturePoints> kDeflectionRule =
    gauss_legendre_rule<kDeflectionQuadraturePoints>();

// The collision in reduced units: lengths in units of the screening length
// a, energy as the reduced energy epsilon = a Ecm / (Z1 Z2 e^2), so that
// V(r) / Ecm = Phi(x) / (epsilon x) with x = r / a.
struct ReducedCollision {
    double reduced_energy;
    double reduced_impact_parameter;  // b = p / a
    Screening screening;

    // V(x) / Ecm.
    double potential_ratio(double x) const {
        return screening_function(x, screening).phi / (reduced_energy * x);
    }
    // g(x) = 1 - V(x)/Ecm - b^2/x^2.
    double radial_factor(double x) const {
        const double b = reduced_impact_parameter;
        return 1.0 - potential_ratio(x) - b * b / (x * x);
    }
    // dg/dx, positive for a repulsive, falling potential.
    double radial_factor_slope(double x) const {
        const ScreeningValue screen = screening_function(x, screening);
        const double b = reduced_impact_parameter;
        return (screen.phi - x * screen.dphi_dx) / (reduced_energy * x * x) +
               2.0 * b * b / (x * x * x);
    }
};

struct CollisionSetup {
    double screening_length_cm;
    ReducedCollision reduced;
};

CollisionSetup reduce(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                      Screening screening) {
    const double a = universal_screening_length(z1, z2);
    const double energy_erg = kErgPerElectronVolt * ecm_eV;
    return {a,
            {a * energy_erg / (z1 * z2 * kElementaryChargeSquared_erg_cm), impact_parameter_cm / a,
             screening}};
}

[[noreturn]] void fail(const std::string& what, double z1, double z2, double ecm_eV,
                       double impact_parameter_cm) {
    throw EngineStop({"Universal-potential scattering: " + what + " (Z1 = " + std::to_string(z1) +
                      ", Z2 = " + std::to_string(z2) + ", Ecm = " + std::to_string(ecm_eV) +
                      " eV, p = " + std::to_string(impact_parameter_cm) + " cm)"});
}

// The root x0 of g, or a negative value when it cannot be found.
double reduced_closest_approach(const ReducedCollision& c) {
    const double b = c.reduced_impact_parameter;
    if (!(c.reduced_energy > 0.0) || !(b >= 0.0)) return -1.0;
    // V <= Phi(0) e^2 Z1 Z2 / r: g is positive at the Coulomb turning point
    // of the collision diameter d = Phi(0) / epsilon.
    const double d = screening_function(0.0, c.screening).phi / c.reduced_energy;
    double high = 0.5 * d + std::sqrt(0.25 * d * d + b * b);
    for (int i = 0; c.radial_factor(high) < 0.0; ++i) {
        if (i == kMaxBracketDoublings) return -1.0;
        high *= 2.0;
    }
    // g(b) <= 0: every orbit turns outside its impact parameter.
    double low = b > 0.0 ? std::min(b, high) : high;
    for (int i = 0; c.radial_factor(low) > 0.0; ++i) {
        if (i == kMaxBracketHalvings) return -1.0;
        low *= 0.5;
    }
    if (c.radial_factor(low) == 0.0) return low;
    if (c.radial_factor(high) == 0.0) return high;

    double x = high;
    for (int step = 0; step < kMaxClosestApproachSteps; ++step) {
        const double g = c.radial_factor(x);
        if (g == 0.0) return x;
        (g < 0.0 ? low : high) = x;
        double next = x - g / c.radial_factor_slope(x);
        if (!(next > low && next < high)) {
            // Bisect, geometrically while the bracket spans a factor above 2.
            next = high > 2.0 * low ? std::sqrt(low * high) : 0.5 * (low + high);
        }
        const double change = next - x;
        x = next;
        if (std::fabs(change) <= kClosestApproachTolerance * x ||
            high - low <= kClosestApproachTolerance * high) {
            return x;
        }
    }
    return -1.0;
}

}  // namespace

double closest_approach(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                        Screening screening) {
    const CollisionSetup setup = reduce(z1, z2, ecm_eV, impact_parameter_cm, screening);
    const double x0 = reduced_closest_approach(setup.reduced);
    if (!(x0 > 0.0)) {
        fail("no distance of closest approach", z1, z2, ecm_eV, impact_parameter_cm);
    }
    return x0 * setup.screening_length_cm;
}

double scattering_angle_cm(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                           Screening screening, std::span<const double> nodes,
                           std::span<const double> weights) {
    const CollisionSetup setup = reduce(z1, z2, ecm_eV, impact_parameter_cm, screening);
    const ReducedCollision& c = setup.reduced;
    const double x0 = reduced_closest_approach(c);
    if (!(x0 > 0.0)) {
        fail("no distance of closest approach", z1, z2, ecm_eV, impact_parameter_cm);
    }
    const double beta = c.reduced_impact_parameter / x0;  // p / r0
    const double potential_at_turn = c.potential_ratio(x0);

    // K(u) written as differences against the turning point, so that it
    // loses no digits near s = 0 and does not depend on how exactly g(r0)
    // vanishes.
    double integral = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double s = nodes[i];
        const double s2 = s * s;
        const double u = 1.0 - s2;  // r0 / r
        const double potential = u > 0.0 ? c.potential_ratio(x0 / u) : 0.0;
        const double k = beta * beta * (1.0 + u) + (potential_at_turn - potential) / s2;
        if (!(k > 0.0)) fail("no real deflection integral", z1, z2, ecm_eV, impact_parameter_cm);
        integral += weights[i] * 2.0 / std::sqrt(k);
    }
    return kPi - 2.0 * beta * integral;
}

double scattering_angle_cm(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                           Screening screening) {
    return scattering_angle_cm(z1, z2, ecm_eV, impact_parameter_cm, screening,
                               kDeflectionRule.nodes, kDeflectionRule.weights);
}

}  // namespace sintrel
