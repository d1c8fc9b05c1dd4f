#pragma once

#include <optional>

// The physics of the mouse read-out: which target mass scatters the beam to
// the energy under the cursor, the cross section of that scattering and the
// ion fraction of the scattered beam. Angles in radians, energies in keV,
// masses in u, cross sections in barn/sr (laboratory frame). The cross
// section, screening and ion fraction are the engine's own formulas, so the
// read-out shows what a run computes.
namespace korvane {

// pi as the read-out turns degrees into radians.
inline constexpr double kReadoutPi = 3.1415926535;
// Elementary charge, C (ions per uC of dose).
inline constexpr double kElementaryCharge_C = 1.602e-19;
inline constexpr double kCm2PerBarn = 1e-24;
inline constexpr double kEvPerKev = 1000.0;

double DegreesToRadians(double degrees);

// Rutherford cross section in the laboratory frame, barn/sr, for an ion
// (z1, m1_u) of energy_keV scattered by theta_rad on an atom (z2, m2_u).
// 0 when the target is too light to scatter the ion that far
// (m1 sin(theta) >= m2, or any backward angle when m1 >= m2).
double RutherfordLab(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                     double energy_keV);

// RutherfordLab with the screening correction 1 / (1 + V1 / Ecm),
// V1 = 48.73 Z1 Z2 sqrt(Z1^(2/3) + Z2^(2/3)) eV, Ecm the centre-of-mass
// energy in eV.
double ScreenedRutherford(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                          double energy_keV);

// Fraction of ions in the scattered beam, from a fit in x (the energy in keV
// for protons, the energy per u otherwise):
// 0.94711 - 0.60883 exp(-(x - 17.63145) / 54.2469).
double IonFraction(double z1, double m1_u, double energy_keV);

// The target mass M2 whose kinematic factor is k = energy / beam energy at
// the scattering angle: the root of (k - 1) M2^2 + 2 b M2 + c = 0 with
// b = m1 (k - sqrt(k) cos(theta)) and c = m1^2 (k + 1 - 2 sqrt(k) cos(theta)),
// M2 = -(b + sqrt(b^2 - (k - 1) c)) / (k - 1). Nothing when no positive
// finite mass gives that factor (k = 1 exactly, k above 1, a negative
// discriminant).
std::optional<double> TargetMassFromEnergy(double energy_keV, double beam_energy_keV,
                                           double theta_rad, double m1_u);

}  // namespace korvane
