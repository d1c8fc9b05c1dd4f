#pragma once

#include <array>

namespace sintrel {

// Highest orbital angular momentum of the Coulomb functions the engine uses.
inline constexpr int kCoulombMaxL = 5;

// Regular and irregular Coulomb wave functions F_l(eta, rho), G_l(eta, rho)
// and their derivatives with respect to rho, for l = 0 to kCoulombMaxL.
// Normalised so that F_l' G_l - F_l G_l' = 1; for eta = 0 they are the
// Riccati-Bessel functions (F_0 = sin rho, G_0 = cos rho).
struct CoulombWaveFunctions {
    std::array<double, kCoulombMaxL + 1> F{};
    std::array<double, kCoulombMaxL + 1> dF{};
    std::array<double, kCoulombMaxL + 1> G{};
    std::array<double, kCoulombMaxL + 1> dG{};
};

// eta: Sommerfeld parameter; rho: k r (> 0). Computed by Steed's
// continued-fraction method (Barnett et al.). Throws EngineStop when rho is
// not positive or a continued fraction fails to converge.
CoulombWaveFunctions coulomb_wave_functions(double eta, double rho);

}  // namespace sintrel
