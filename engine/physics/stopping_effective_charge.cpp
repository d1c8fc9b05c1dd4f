#include "engine/physics/stopping_effective_charge.h"

#include <algorithm>
#include <cmath>

namespace sintrel {

namespace {

// Below this energy per mass (keV/amu) helium stopping scales with the square root of energy.
constexpr double kHeliumLowVelocityLimit = 1.0;
// Cap of the exponent of the helium charge-state polynomial and of the heavy-ion one.
constexpr double kHeliumExponentCap = 30.0;
constexpr double kHeavyIonExponentCap = 50.0;
// ln(e) of the maximum of the Z2 correction of the effective charge (e ~ 2000 keV/amu).
constexpr double kChargeCorrectionCentre = 7.6;
// Energy per mass (keV/amu) of a proton at the Bohr velocity.
constexpr double kBohrVelocityEnergy = 25.0;
// Exponents as published (approximations of 2/3 and 1/3).
constexpr double kTwoThirds = 0.6667;
constexpr double kOneThird = 0.3333;
// Lowest reduced ion velocity of the effective-charge fit.
constexpr double kMinReducedVelocity = 0.13;

double z2_charge_correction(double scale, double energy_keV_per_amu) {
    const double lever = kChargeCorrectionCentre - std::max(0.0, std::log(energy_keV_per_amu));
    return scale * std::exp(-lever * lever);
}

}  // namespace

double helium_proton_energy(double energy_keV_per_amu) {
    return std::max(energy_keV_per_amu, kHeliumLowVelocityLimit);
}

double helium_stopping_factor(double energy_keV_per_amu, int z2) {
    constexpr double kHeliumZ1Squared = 4.0;
    const double h = helium_proton_energy(energy_keV_per_amu);
    const double b = std::log(h);
    const double a = 0.2865 + 0.1266 * b - 0.001429 * b * b + 0.02402 * b * b * b -
                     0.01135 * std::pow(b, 4) + 0.001475 * std::pow(b, 5);
    const double charge_fraction_squared = 1.0 - std::exp(-std::min(kHeliumExponentCap, a));
    const double g = 1.0 + z2_charge_correction(0.007 + 0.00005 * z2, h);
    double factor = charge_fraction_squared * g * g * kHeliumZ1Squared;
    if (energy_keV_per_amu <= kHeliumLowVelocityLimit) factor *= std::sqrt(energy_keV_per_amu);
    return factor;
}

HeavyIonScaling heavy_ion_scaling(int z1, int z2, double energy_keV_per_amu, double fermi_velocity,
                                  double screening_factor) {
    const double e = energy_keV_per_amu;
    const double vf = fermi_velocity;
    const double z1_real = z1;
    const double z1_two_thirds = std::pow(z1_real, kTwoThirds);
    const double z1_one_third = std::pow(z1_real, kOneThird);

    // Relative velocity of ion and target electrons.
    const double v = std::sqrt(e / kBohrVelocityEnergy) / vf;
    double relative_velocity = 0.0;
    if (v >= 1.0) {
        relative_velocity = v * vf * (1.0 + 1.0 / (5.0 * v * v));
    } else {
        relative_velocity = (3.0 * vf / 4.0) * (1.0 + 2.0 * v * v / 3.0 - std::pow(v, 4) / 15.0);
    }
    const double floor_yr = std::max(kMinReducedVelocity, 1.0 / z1_two_thirds);
    const double yr = std::max(floor_yr, relative_velocity / z1_two_thirds);

    // Fractional effective charge q.
    const double a =
        -0.803 * std::pow(yr, 0.3) + 1.3167 * std::pow(yr, 0.6) + 0.38157 * yr + 0.008983 * yr * yr;
    const double q =
        std::min(1.0, std::max(0.0, 1.0 - std::exp(-std::min(a, kHeavyIonExponentCap))));

    // Screening length of the ion's bound electrons.
    const double b = std::min(0.43, std::max(0.32, 0.12 + 0.025 * z1_real)) / z1_one_third;
    const double q_rise_end = std::max(0.0, 0.9 - 0.025 * z1_real);
    const double q_plateau_end = std::max(0.0, 1.0 - 0.025 * std::min(16.0, z1_real));
    double l1 = 0.0;
    if (q < 0.2) {
        l1 = 0.0;
    } else if (q < q_rise_end) {
        l1 = b * (q - 0.2) / std::abs(q_rise_end - 0.2000001);
    } else if (q < q_plateau_end) {
        l1 = b;
    } else {
        l1 = b * (1.0 - q) / (0.025 * std::min(16.0, z1_real));
    }
    const double l0 =
        (0.8 - q * std::min(1.2, 0.6 + z1_real / 30.0)) / z1_one_third * screening_factor;
    const double screening_length = std::max(l1, l0);

    const double lambda_term = 4.0 * screening_length * vf / 1.919;
    double charge = q + (1.0 - q) / (2.0 * vf * vf) * std::log(1.0 + lambda_term * lambda_term);
    charge *= 1.0 + z2_charge_correction(0.18 + 0.0015 * z2, e) / (z1_real * z1_real);

    HeavyIonScaling scaling;
    const double charge_z1 = charge * z1_real;
    scaling.charge_factor = charge_z1 * charge_z1;
    scaling.proton_energy_keV_per_amu = e;
    if (yr <= floor_yr) {
        // Low velocity: scale from the velocity where the fit holds with a power of energy.
        double vmin = std::max(1.0, kMinReducedVelocity * z1_two_thirds);
        vmin = 0.5 * (vmin + std::sqrt(std::max(0.0, vmin * vmin - 0.8 * vf * vf)));
        const double em = kBohrVelocityEnergy * vmin * vmin;
        const bool shallow_target = z2 == 6 || ((z2 == 14 || z2 == 32) && z1 <= 19);
        const double power = shallow_target ? 0.375 : 0.5;
        scaling.proton_energy_keV_per_amu = em;
        scaling.charge_factor *= std::pow(e / em, power);
    }
    return scaling;
}

}  // namespace sintrel
