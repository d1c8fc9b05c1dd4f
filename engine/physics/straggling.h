#pragma once

#include <array>

#include "engine/engine_limits.h"

namespace sintrel {

// Energy straggling of a light ion in a slab of mixed composition. Two
// variances are followed side by side: Bohr's, which does not depend on the
// ion energy, and Bohr's times the Lindhard-Scharff factor, which reduces it
// for slow ions.

// Bohr's straggling constant 4 pi e^4 Z1^2 per unit Z1^2 and Z2, eV^2 cm2:
// the Bohr variance of a path of N t atoms/cm2 is this x Z1^2 Z2 N t.
inline constexpr double kBohrStragglingConstant_eV2_cm2 = 2.60576261059286e-13;

// Above this value of y = (v / v0)^2 / Z2 the ion is fast and the
// Lindhard-Scharff factor is 1.
inline constexpr double kLindhardScharffFastLimit = 3.0;

// Compositions at or below this fraction are left out of the sums.
inline constexpr double kMinStragglingFraction = 1e-5;

// The target and projectile as the straggling needs them; fixed for a run.
struct StragglingTarget {
    double z1 = 0.0;                                // projectile atomic number
    double m1_amu = 0.0;                            // projectile mass
    std::array<double, kMaxColumns> z2{};           // 0: empty column
    std::array<double, kMaxColumns> coefficient{};  // per-element factor on the variance
};

// Variances added per atom/cm2 of path, eV^2 cm2.
struct StragglingIncrement {
    double lindhard_scharff_eV2_cm2 = 0.0;
    double bohr_eV2_cm2 = 0.0;
};

// (v / v0)^2: the squared ratio of the speed of an ion of energy E (eV) and
// mass m1 (amu) to the Bohr velocity.
double squared_bohr_velocity_ratio(double energy_eV, double m1_amu);

// Lindhard-Scharff factor L(y), y = (v / v0)^2 / Z2:
// 0.5 (1.36 sqrt(y) - 0.016 y^1.5) for y <= 3, else 1.
double lindhard_scharff_factor(double y);

// Variance per atom/cm2 of path of an ion of energy E (eV) in a slab with
// the given fractions of the target's element columns: for every column
// whose fraction exceeds 1E-5 and whose Z2 is not 0, the column's
// coefficient x fraction x 4 pi e^4 Z1^2 Z2, times L(y) for the
// Lindhard-Scharff variance.
StragglingIncrement straggling_increment(const StragglingTarget& target,
                                         const std::array<double, kMaxColumns>& fractions,
                                         double energy_eV);

}  // namespace sintrel
