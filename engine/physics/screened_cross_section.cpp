#include "engine/physics/screened_cross_section.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/kinematics.h"
#include "engine/physics/screened_scattering.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

constexpr double kLargestStartImpactParameter_cm = 1e-7;
// The search stops when the centre-of-mass angle is within this fraction of
// its distance to 0 or to 180 degrees, whichever is nearer. The cross section
// is taken where the search stops, so this fraction also bounds its error
// from a missed angle.
constexpr double kAngleTolerance = 1e-8;
// Lab angles closer than this to 180 degrees (rad) are evaluated at this
// distance. The physical cross section is flat there (it changes by about
// distance^2 / 2 relative, here 5E-7), but the impact parameter tends to 0
// and p / sin(theta) to 0/0.
constexpr double kNearestToBackward_rad = 1e-3;
// delta = p / 1000: dtheta/dp from a central difference over delta, whose
// relative error (delta / p)^2 / 24 times a factor of order 1 stays near
// 1E-7 (at p / 50 it reached 5E-5); the deflection angle is smooth in p to
// far more digits than this difference takes away.
constexpr double kDifferenceStepFraction = 1.0 / 1000.0;
constexpr double kLargestStepGrowth = 1.2;
constexpr double kLargestStepShrink = 0.8;
// Each step moves p by at most 20 %, so this spans p over dozens of decades.
constexpr int kMaxImpactParameterSteps = 1000;

// Laboratory angle of the centre-of-mass angle theta_cm, in [0, pi].
double lab_angle(double theta_cm, double mass_ratio) {
    double theta = std::atan(std::sin(theta_cm) / (std::cos(theta_cm) + mass_ratio));
    if (theta < 0.0) theta += kPi;
    return theta;
}

[[noreturn]] void fail(const std::string& what, double z1, double z2, double energy_eV,
                       double theta_rad) {
    throw EngineStop({"Universal-potential cross section: " + what +
                      " (Z1 = " + std::to_string(z1) + ", Z2 = " + std::to_string(z2) +
                      ", E = " + std::to_string(energy_eV) +
                      " eV, theta = " + std::to_string(theta_rad) + " rad)"});
}

}  // namespace

double screened_cross_section(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                              double scattering_angle_rad, Screening screening) {
    const double theta =
        std::min(equivalent_scattering_angle(scattering_angle_rad), kPi - kNearestToBackward_rad);
    if (backward_scattering_impossible(m1_amu, m2_amu, theta)) return 0.0;
    const double mass_ratio = m1_amu / m2_amu;
    const double x = mass_ratio * std::sin(theta);
    if (1.0 - x * x <= 0.0) return 0.0;

    const double ecm_eV = centre_of_mass_energy(m1_amu, m2_amu, energy_eV);
    const double target_cm = theta + std::asin(x);
    const double angle_tolerance = kAngleTolerance * std::min(target_cm, kPi - target_cm);

    // Start from the Rutherford impact parameter, at most 1E-7 cm.
    const double rutherford_p = z1 * z2 * kElementaryChargeSquared_erg_cm /
                                (2.0 * energy_eV * kErgPerElectronVolt) / std::tan(theta / 2.0);
    double p = std::min(kLargestStartImpactParameter_cm, rutherford_p);

    double p_used = p;
    double delta = p * kDifferenceStepFraction;
    double theta1 = 0.0;
    double theta2 = 0.0;
    bool settled = false;
    for (int step = 0; step < kMaxImpactParameterSteps && !settled; ++step) {
        delta = p * kDifferenceStepFraction;
        const double p1 = p - delta / 2.0;
        const double p2 = p + delta / 2.0;
        theta1 = scattering_angle_cm(z1, z2, ecm_eV, p1, screening);
        theta2 = scattering_angle_cm(z1, z2, ecm_eV, p2, screening);

        double p_next;
        if (theta2 != theta1) {
            p_next = p1 + (p2 - p1) * (target_cm - theta1) / (theta2 - theta1);
        } else {
            // No slope to follow (the angle is flat at this resolution): the
            // angle falls with p, so step towards smaller p when it is too
            // small and towards larger p when it is too large.
            p_next = theta1 < target_cm ? kLargestStepShrink * p : kLargestStepGrowth * p;
        }
        if (p_next / p > kLargestStepGrowth) {
            p_next = kLargestStepGrowth * p;
        } else if (p_next / p < kLargestStepShrink) {
            p_next = kLargestStepShrink * p;
        }
        p_used = p;
        p = p_next;
        settled = std::fabs(target_cm - (theta1 + theta2) / 2.0) <= angle_tolerance;
    }
    if (!settled) fail("the impact-parameter search did not settle", z1, z2, energy_eV, theta);

    // sigma = (p / sin theta) |dp / d theta_lab|; theta_lab falls as p grows.
    const double lab1 = lab_angle(theta1, mass_ratio);
    const double lab2 = lab_angle(theta2, mass_ratio);
    const double sigma =
        -(p_used / std::sin(theta)) * (delta / (lab2 - lab1)) * kBarnPerSquareCentimetre;
    if (!std::isfinite(sigma)) fail("no angular slope at the solution", z1, z2, energy_eV, theta);
    return sigma;
}

}  // namespace sintrel
