#include "gui/results/readout_physics.h"

#include <cmath>

namespace korvane {
namespace {

constexpr double kDegreesPerHalfTurn = 180.0;
// Ion fraction fit.
constexpr double kFractionPlateau = 0.94711;
constexpr double kFractionAmplitude = 0.60883;
constexpr double kFractionOffset_keV = 17.63145;
constexpr double kFractionScale_keV = 54.2469;
constexpr double kTwoThirds = 2.0 / 3.0;

}  // namespace

double DegreesToRadians(double degrees) {
    return degrees * kReadoutPi / kDegreesPerHalfTurn;
}

double RutherfordLab(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                     double energy_keV) {
    const double x = m1_u * std::sin(theta_rad) / m2_u;
    const double root_argument = 1.0 - x * x;
    if (!(root_argument > 0.0)) return 0.0;
    const double w = std::sqrt(root_argument);
    const double distance_cm =
        z1 * z2 * kElementaryChargeSquared_eV_cm / (2.0 * kEvPerKev * energy_keV);
    const double sin_theta = std::sin(theta_rad);
    const double cos_plus_w = std::cos(theta_rad) + w;
    return distance_cm * distance_cm * cos_plus_w * cos_plus_w /
           (sin_theta * sin_theta * sin_theta * sin_theta * w) / kCm2PerBarn;
}

double ScreenedRutherford(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                          double energy_keV) {
    const double v1_eV = kScreeningEnergy_eV * z1 * z2 *
                         std::sqrt(std::pow(z1, kTwoThirds) + std::pow(z2, kTwoThirds));
    const double centre_of_mass_eV = kEvPerKev * energy_keV * m2_u / (m2_u + m1_u);
    return RutherfordLab(z1, z2, theta_rad, m1_u, m2_u, energy_keV) /
           (1.0 + v1_eV / centre_of_mass_eV);
}

double IonFraction(double z1, double m1_u, double energy_keV) {
    const double x = z1 < 2.0 ? energy_keV : energy_keV / m1_u;
    return kFractionPlateau -
           kFractionAmplitude * std::exp(-(x - kFractionOffset_keV) / kFractionScale_keV);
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
