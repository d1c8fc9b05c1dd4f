#pragma once

// A closed-form estimate of the electronic stopping of hydrogen and helium
// ions, accurate enough to choose how finely a layer is cut into slabs.
namespace korvane {

// Stopping of an ion of atomic number z1 (1: hydrogen, any other value:
// helium) at energy_keV in the element of atomic number z2, in eV per
// 1E15 atoms/cm2: the low-energy branch A·E^p and the high-energy branch
// (B/E)·ln(1 + C/E + G·E) combined as S_low·S_high / (S_low + S_high), scaled
// by √z2. An unknown element (z2 = 0) stops nothing.
double StoppingEstimate(int z1, int z2, double energy_keV);

}  // namespace korvane
