#pragma once

#include <optional>

namespace sintrel {

// Kinematic factor K = E_after / E_before of an elastic collision between a
// projectile of mass m1 and a target atom of mass m2 (any common unit) at the
// laboratory scattering angle theta (rad). Returns 0 when the angle cannot be
// reached (see backward_scattering_impossible and m1 sin(theta) > m2).
double kinematic_factor(double projectile_mass_amu, double target_mass_amu,
                        double scattering_angle_rad);

// True when a projectile at least as heavy as the target atom would have to
// go backwards (cos(theta) < 0): it cannot, whatever its energy, since its
// laboratory angle never exceeds arcsin(m2/m1) <= 90 degrees. (The condition
// m1 sin(theta) > m2 alone is symmetric about 90 degrees and misses this.)
bool backward_scattering_impossible(double projectile_mass_amu, double target_mass_amu,
                                    double scattering_angle_rad);

// The inverse of kinematic_factor: the target mass M2 (amu) that scatters a
// projectile of mass m1 (amu) at the laboratory angle theta (rad) with the
// kinematic factor k = E_after / E_before. M2 is the positive root of
// (k - 1) M2^2 + 2 b M2 + c = 0 with b = m1 (k - sqrt(k) cos(theta)) and
// c = m1^2 (k + 1 - 2 sqrt(k) cos(theta)):
// M2 = -(b + sqrt(b^2 - (k - 1) c)) / (k - 1). Nothing when no positive finite
// mass gives that factor: k = 1 exactly, k above 1, k negative, a discriminant
// that is not >= 0 (for 0 <= k < 1 it is b^2 + (1 - k) c >= 0, so in practice
// a NaN argument) or a root that is not positive (m1 = 0).
std::optional<double> target_mass_amu_from_kinematic_factor(double projectile_mass_amu,
                                                            double kinematic_factor,
                                                            double scattering_angle_rad);

// Centre-of-mass energy (same unit as the laboratory energy) of a projectile
// of mass m1 hitting a target atom of mass m2 at rest.
double centre_of_mass_energy(double projectile_mass_amu, double target_mass_amu, double lab_energy);

// The angle in [0, pi] that describes the same scattering as the given
// laboratory angle (rad): scattering is symmetric about the beam axis, so an
// angle beyond pi (as a detector strip on the far side of the beam axis
// produces) is equivalent to 2 pi minus it, and a negative angle to its
// magnitude.
double equivalent_scattering_angle(double scattering_angle_rad);

}  // namespace sintrel
