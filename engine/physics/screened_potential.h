#pragma once

namespace sintrel {

// The universal (Ziegler-Biersack-Littmark) interatomic potential
// V(r) = e^2 Z1 Z2 Phi(r / a) / r.

// Which screening function Phi multiplies the bare Coulomb potential.
enum class Screening {
    Universal,  // the ZBL universal screening function
    None,       // Phi = 1: the bare Coulomb potential, whose orbits are Rutherford's
};

// What interatomic_potential returns.
enum class PotentialQuantity {
    Screening,   // screening function Phi(r), dimensionless
    Energy,      // V(r) = e^2 Z1 Z2 Phi(r) / r, erg
    Derivative,  // dV/dr, erg/cm
};

// Universal screening length a = 0.8853 a_0 / (Z1^0.23 + Z2^0.23), cm.
double universal_screening_length(double z1, double z2);

// The screening function Phi at the reduced separation x = r / a, and its
// derivative dPhi/dx.
struct ScreeningValue {
    double phi;
    double dphi_dx;
};
ScreeningValue screening_function(double reduced_separation, Screening screening);

// The screening function, the potential (erg) or its derivative (erg/cm) at
// the separation r (cm) of nuclei Z1 and Z2.
double interatomic_potential(double z1, double z2, double separation_cm, PotentialQuantity kind,
                             Screening screening = Screening::Universal);

}  // namespace sintrel
