#pragma once

namespace sintrel::r33ratio {

// Rutherford cross section in the laboratory frame, mb/sr, for a projectile
// (z1, m1_u) of energy e_kev scattered through theta_deg by a target atom
// (z2, m2_u); 0 where the angle cannot be reached (m1 sin theta >= m2).
double rutherford_lab_mb_per_sr(int z1, double m1_u, int z2, double m2_u, double e_kev,
                                double theta_deg);

}  // namespace sintrel::r33ratio
