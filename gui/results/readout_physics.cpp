#include "gui/results/readout_physics.h"

#include <cmath>

#include "engine/physics/charge_fraction.h"
#include "engine/physics/cross_section.h"

namespace korvane {
namespace {

constexpr double kDegreesPerHalfTurn = 180.0;

}  // namespace

double DegreesToRadians(double degrees) {
    return degrees * kReadoutPi / kDegreesPerHalfTurn;
}

double RutherfordLab(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                     double energy_keV) {
    return sintrel::rutherford_lab(z1, z2, m1_u, m2_u, kEvPerKev * energy_keV, theta_rad);
}

double ScreenedRutherford(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                          double energy_keV) {
    return RutherfordLab(z1, z2, theta_rad, m1_u, m2_u, energy_keV) *
           sintrel::lee_screening_factor(z1, z2, m1_u, m2_u, kEvPerKev * energy_keV);
}

double IonFraction(double z1, double m1_u, double energy_keV) {
    // Heavier ions take the proton curve at their energy per u.
    const double x = z1 < 2.0 ? energy_keV : energy_keV / m1_u;
    return sintrel::proton_ion_fraction(x);
}

std::optional<double> TargetMassFromEnergy(double energy_keV, double beam_energy_keV,
                                           double theta_rad, double m1_u) {
    const double k = energy_keV / beam_energy_keV;
    const double a = k - 1.0;
    if (!(a < 0.0) || !(k >= 0.0)) return std::nullopt;
    const double root_k = std::sqrt(k);
    const double cos_theta = std::cos(theta_rad);
    const double b = m1_u * (k - root_k * cos_theta);
    const double c = m1_u * m1_u * (k + 1.0 - 2.0 * root_k * cos_theta);
    const double discriminant = b * b - a * c;
    if (!(discriminant >= 0.0)) return std::nullopt;
    const double m2_u = -(b + std::sqrt(discriminant)) / a;
    if (!std::isfinite(m2_u) || !(m2_u > 0.0)) return std::nullopt;
    return m2_u;
}

}  // namespace korvane
