#pragma once

// The physics of the mouse read-out: the cross section of the scattering
// under the cursor and the ion fraction of the scattered beam (the target
// mass comes from the engine's target_mass_amu_from_kinematic_factor).
// Angles in radians, energies in keV, masses in u, cross sections in barn/sr
// (laboratory frame). The cross section, screening and ion fraction are the
// engine's own formulas, so the read-out shows what a run computes.
namespace korvane {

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

}  // namespace korvane
