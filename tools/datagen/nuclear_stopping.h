#pragma once

namespace sintrel::datagen {

// ZBL universal nuclear stopping cross section in eV/(1E15 atoms/cm2) of an
// ion (z1, m1_u) of energy e_kev on a target atom (z2, m2_u): the reduced
// energy epsilon = 32.53 M2 E / (Z1 Z2 (M1 + M2)(Z1^0.23 + Z2^0.23)) and the
// universal reduced stopping s(epsilon) of Ziegler, Biersack and Littmark.
double zbl_nuclear_stopping(int z1, double m1_u, int z2, double m2_u, double e_kev);

}  // namespace sintrel::datagen
