#include "engine/physics/stopping_nuclear.h"

#include <cmath>

namespace sintrel {

namespace {

// Reduced energy per keV (universal screening length), and the stopping in eV/(1E15 at/cm2)
// per unit of reduced stopping.
constexpr double kReducedEnergyPerKeV = 32.53;
constexpr double kReducedToStopping = 8.462;
constexpr double kScreeningExponent = 0.23;
// Above this reduced energy the high-energy (Rutherford-like) form applies.
constexpr double kHighReducedEnergy = 30.0;

}  // namespace

double nuclear_stopping(double energy_keV, double z1, double z2, double m1_amu, double m2_amu) {
    const double screening_sum =
        std::pow(z1, kScreeningExponent) + std::pow(z2, kScreeningExponent);
    const double mass_sum_amu = m1_amu + m2_amu;
    const double reduced_energy =
        kReducedEnergyPerKeV * m2_amu * energy_keV / (z1 * z2 * mass_sum_amu * screening_sum);

    double reduced_stopping = 0.0;
    if (reduced_energy >= kHighReducedEnergy) {
        reduced_stopping = std::log(reduced_energy) / (2.0 * reduced_energy);
    } else {
        reduced_stopping = 0.5 * std::log(1.0 + 1.1383 * reduced_energy) /
                           (reduced_energy + 0.01321 * std::pow(reduced_energy, 0.21226) +
                            0.19593 * std::sqrt(reduced_energy));
    }
    return reduced_stopping * kReducedToStopping * z1 * z2 * m1_amu /
           (mass_sum_amu * screening_sum);
}

}  // namespace sintrel
