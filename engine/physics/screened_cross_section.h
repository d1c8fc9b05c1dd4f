#pragma once

#include "engine/physics/screened_potential.h"

namespace sintrel {

// Laboratory cross section (barn/sr) for classical scattering in the
// universal (ZBL) potential: the impact parameter p that gives the
// centre-of-mass angle of the laboratory angle theta (rad) is found by a
// secant iteration, and sigma = (p / sin theta) |dp / d theta_lab|. Z1, M1
// (amu) projectile, Z2, M2 target, E (eV) laboratory energy. Angles beyond
// 180 degrees count as their mirror image; within 1E-3 rad of 180 degrees the
// value at 1E-3 rad stands for them. 0 for an angle the projectile cannot
// reach. Throws EngineStop if the iteration does not settle within its
// limit of steps. With Screening::None the potential is the bare Coulomb one
// and the value is Rutherford's.
double screened_cross_section(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                              double scattering_angle_rad,
                              Screening screening = Screening::Universal);

}  // namespace sintrel
