#pragma once

namespace sintrel {

// Centre-of-mass scattering angle (rad) in the universal (ZBL) potential of
// nuclei Z1 and Z2 at the centre-of-mass energy Ecm (eV) and impact parameter
// p (cm), from the Biersack-Haggmark "magic formula". Throws EngineStop when
// the distance of closest approach cannot be found.
double scattering_angle_cm(double z1, double z2, double ecm_eV, double impact_parameter_cm);

// Distance of closest approach (cm) in the same potential: the root of
// 1 - V(r)/Ecm - p^2/r^2 found by Newton's method.
double closest_approach(double z1, double z2, double ecm_eV, double impact_parameter_cm);

}  // namespace sintrel
