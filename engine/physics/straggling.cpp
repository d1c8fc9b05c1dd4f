#include "engine/physics/straggling.h"
#include "engine/units_and_constants.h"

#include <cmath>

namespace sintrel {

namespace {

// Coefficients of the slow-ion Lindhard-Scharff factor.
constexpr double kLindhardScharffLinear = 1.36;
constexpr double kLindhardScharffCubic = 0.016;

}  // namespace

double squared_bohr_velocity_ratio(double energy_eV, double m1_amu) {
    return kStragglingTwiceErgPerElectronVolt * energy_eV / (kGramsPerAmu * m1_amu) /
           kBohrVelocitySquared_cm2_per_s2;
}

double lindhard_scharff_factor(double y) {
    if (y > kLindhardScharffFastLimit) return 1.0;
    const double root_y = std::sqrt(y);
    return 0.5 * (kLindhardScharffLinear * root_y - kLindhardScharffCubic * y * root_y);
}

StragglingIncrement straggling_increment(const StragglingTarget& target,
                                         const std::array<double, kMaxColumns>& fractions,
                                         double energy_eV) {
    const double x = squared_bohr_velocity_ratio(energy_eV, target.m1_amu);
    const double bohr_per_z2 = kBohrStragglingConstant_eV2_cm2 * target.z1 * target.z1;
    StragglingIncrement increment;
    for (int j = 0; j < kMaxColumns; ++j) {
        const double z2 = target.z2[j];
        if (!(fractions[j] > kMinStragglingFraction) || z2 == 0.0) continue;
        const double bohr = target.coefficient[j] * fractions[j] * bohr_per_z2 * z2;
        increment.bohr_eV2_cm2 += bohr;
        increment.lindhard_scharff_eV2_cm2 += bohr * lindhard_scharff_factor(x / z2);
    }
    return increment;
}

}  // namespace sintrel
