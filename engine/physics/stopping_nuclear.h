#pragma once

namespace sintrel {

// Nuclear stopping cross section of the universal (ZBL) interatomic potential,
// eV/(1E15 atoms/cm2), for an ion (z1, m1_amu) of energy_keV in an element (z2, m2_amu).
// m2_amu is the element's natural atomic weight.
double nuclear_stopping(double energy_keV, double z1, double z2, double m1_amu, double m2_amu);

}  // namespace sintrel
