#pragma once

#include <array>

#include "engine/physics/coulomb_wave.h"

namespace sintrel {

// Elastic 16O(alpha,alpha)16O above the Coulomb barrier, from a partial-wave
// sum over l = 0 to 5 with hard-sphere phases at a channel radius of 5.6 fm
// and four resonances.

using PartialWavePhases = std::array<double, kCoulombMaxL + 1>;  // nuclear phase shifts (rad)

// Nuclear phase shifts delta_l (rad) at the laboratory alpha energy (MeV).
PartialWavePhases oxygen_alpha_phase_shifts(double alpha_energy_MeV);

// Sommerfeld parameter of alpha + 16O at the laboratory alpha energy (MeV).
double oxygen_alpha_sommerfeld(double alpha_energy_MeV);

// Laboratory cross section (barn/sr) of the partial-wave sum with the given
// nuclear phase shifts at the laboratory alpha energy (MeV) and laboratory
// scattering angle (rad). With all phase shifts 0 it is the Rutherford value.
double oxygen_alpha_partial_wave_sum(double alpha_energy_MeV, double scattering_angle_rad,
                                     const PartialWavePhases& nuclear_phases);

// Laboratory cross section (barn/sr) of 16O(alpha,alpha)16O for an alpha
// particle of laboratory energy E (eV) scattered by theta (rad).
double oxygen_alpha_cross_section(double alpha_energy_eV, double scattering_angle_rad);

}  // namespace sintrel
