/*
 * Computes ZBL nuclear stopping by mapping the lab energy to the reduced energy epsilon,
 * evaluating the universal reduced stopping there and scaling the result back to eV/(1E15
 * atoms/cm2).
 */
#include "tools/datagen/nuclear_stopping.h"

#include <cmath>

namespace sintrel::datagen {

namespace {

constexpr double kReducedEnergyPerKeV = 32.53;     // keV^-1 with masses in u
constexpr double kStoppingPerReducedUnit = 8.462;  // eV/(1E15 atoms/cm2)
constexpr double kScreeningExponent = 0.23;
constexpr double kHighEnergyReducedEnergy = 30.0;

double reduced_nuclear_stopping(double epsilon) {
    // From epsilon 30 upward the high-energy form ln(eps) / (2 eps) replaces the fitted rational
    // expression.
    if (epsilon >= kHighEnergyReducedEnergy) return std::log(epsilon) / (2.0 * epsilon);
    return 0.5 * std::log(1.0 + 1.1383 * epsilon) /
           (epsilon + 0.01321 * std::pow(epsilon, 0.21226) + 0.19593 * std::sqrt(epsilon));
}

}  // namespace

double zbl_nuclear_stopping(int z1, double m1_u, int z2, double m2_u, double e_kev) {
    const double screening = std::pow(z1, kScreeningExponent) + std::pow(z2, kScreeningExponent);
    const double epsilon =
        kReducedEnergyPerKeV * m2_u * e_kev / (z1 * z2 * (m1_u + m2_u) * screening);
    // The factor Z1 Z2 M1 / ((M1 + M2) × screening sum) turns reduced stopping into the cross
    // section.
    return reduced_nuclear_stopping(epsilon) * kStoppingPerReducedUnit * z1 * z2 * m1_u /
           ((m1_u + m2_u) * screening);
}

}  // namespace sintrel::datagen
