#pragma once

// Textbook formulas of elastic backscattering, written out for the whole-run
// tests to compare the engine with (not the engine's own code).

#include <cmath>

namespace sintrel::testing {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegree = kPi / 180.0;
// Atomic masses of the beam ions (AME2020), amu.
inline constexpr double kProton_amu = 1.007825;
inline constexpr double kHelium4_amu = 4.002603;

// e^2 = 1.439968e-7 eV cm; elementary charge in C.
inline constexpr double kElementaryChargeSquared_eV_cm = 1.439968e-7;
inline constexpr double kElementaryCharge_C = 1.602e-19;

// Kinematic factor of elastic scattering through theta (laboratory).
inline double kinematic(double m1, double m2, double theta) {
    const double root = std::sqrt(m2 * m2 - std::pow(m1 * std::sin(theta), 2));
    return std::pow((m1 * std::cos(theta) + root) / (m1 + m2), 2);
}

// Rutherford cross section in the laboratory frame, cm2/sr.
inline double rutherford_cm2(double z1, double z2, double m1, double m2, double energy_eV,
                             double theta) {
    const double x = m1 / m2 * std::sin(theta);
    const double root = std::sqrt(1.0 - x * x);
    const double a = z1 * z2 * kElementaryChargeSquared_eV_cm / (4.0 * energy_eV);
    return a * a * 4.0 / std::pow(std::sin(theta), 4) * std::pow(std::cos(theta) + root, 2) / root;
}

}  // namespace sintrel::testing
