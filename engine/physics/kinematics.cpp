#include "engine/physics/kinematics.h"

#include <cmath>

#include "engine/units_and_constants.h"

namespace sintrel {

double kinematic_factor(double projectile_mass_amu, double target_mass_amu,
                        double scattering_angle_rad) {
    if (backward_scattering_impossible(projectile_mass_amu, target_mass_amu,
                                       scattering_angle_rad)) {
        return 0.0;
    }
    const double m1 = projectile_mass_amu;
    const double m2 = target_mass_amu;
    const double sin_theta = std::sin(scattering_angle_rad);
    const double discriminant = m2 * m2 - m1 * m1 * sin_theta * sin_theta;
    if (discriminant < 0.0) return 0.0;
    const double root = (std::sqrt(discriminant) + m1 * std::cos(scattering_angle_rad)) / (m1 + m2);
    return root * root;
}

bool backward_scattering_impossible(double projectile_mass_amu, double target_mass_amu,
                                    double scattering_angle_rad) {
    return projectile_mass_amu >= target_mass_amu && std::cos(scattering_angle_rad) < 0.0;
}

std::optional<double> target_mass_amu_from_kinematic_factor(double projectile_mass_amu,
                                                            double kinematic_factor,
                                                            double scattering_angle_rad) {
    const double k = kinematic_factor;
    const double a = k - 1.0;
    if (!(a < 0.0) || !(k >= 0.0)) return std::nullopt;
    const double m1 = projectile_mass_amu;
    const double root_k = std::sqrt(k);
    const double cos_theta = std::cos(scattering_angle_rad);
    const double b = m1 * (k - root_k * cos_theta);
    const double c = m1 * m1 * (k + 1.0 - 2.0 * root_k * cos_theta);
    const double discriminant = b * b - a * c;
    if (!(discriminant >= 0.0)) return std::nullopt;
    const double m2 = -(b + std::sqrt(discriminant)) / a;
    if (!std::isfinite(m2) || !(m2 > 0.0)) return std::nullopt;
    return m2;
}

double centre_of_mass_energy(double projectile_mass_amu, double target_mass_amu,
                             double lab_energy) {
    return lab_energy * target_mass_amu / (projectile_mass_amu + target_mass_amu);
}

double equivalent_scattering_angle(double scattering_angle_rad) {
    const double full_turn = 2.0 * kPi;
    double angle = std::fmod(std::fabs(scattering_angle_rad), full_turn);
    if (angle > kPi) angle = full_turn - angle;
    return angle;
}

}  // namespace sintrel
