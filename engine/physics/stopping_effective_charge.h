#pragma once

namespace sintrel {

// Scaling of proton stopping to heavier ions (Ziegler, Biersack and Littmark 1985).
// Energies per mass are in keV/amu; velocities in units of the Bohr velocity.

// Helium: S_He(e) = S_p(max(e, 1)) * helium_stopping_factor(e, z2), where the factor holds the
// squared effective charge of helium (with its Z2-dependent correction), the factor Z1^2 = 4,
// and the square-root velocity scaling below 1 keV/amu.
double helium_stopping_factor(double energy_keV_per_amu, int z2);

// The proton energy per mass a helium ion of energy_keV_per_amu is scaled from.
double helium_proton_energy(double energy_keV_per_amu);

// Heavy ions (3 <= Z1 <= 92): S(e) = S_p(proton_energy) * charge_factor, where charge_factor
// is (fractional effective charge * Z1)^2, times (e / Em)^p in the low-velocity region.
struct HeavyIonScaling {
    double proton_energy_keV_per_amu = 0.0;  // e, or Em in the low-velocity region
    double charge_factor = 0.0;
};

// fermi_velocity is the target's (Bohr velocities), screening_factor the ion's ZBL
// screening-length factor.
HeavyIonScaling heavy_ion_scaling(int z1, int z2, double energy_keV_per_amu, double fermi_velocity,
                                  double screening_factor);

}  // namespace sintrel
