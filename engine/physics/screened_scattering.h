#pragma once

#include <span>

#include "engine/physics/screened_potential.h"

namespace sintrel {

// Classical scattering of nuclei Z1 and Z2 in the universal (ZBL) potential,
// or with Screening::None in the bare Coulomb potential.

// Points of the Gauss-Legendre rule of the deflection integral. The
// integrand is smooth after the substitution below, and 48 points keep the
// relative error of pi - theta below 3E-8 for reduced energies 1E-3 to 1E5
// and centre-of-mass angles above 20 degrees.
inline constexpr int kDeflectionQuadraturePoints = 48;

// Centre-of-mass scattering angle (rad) at the centre-of-mass energy Ecm (eV)
// and impact parameter p (cm): the classical deflection integral
//   theta = pi - 2 p \int_{r0}^{inf} dr / (r^2 sqrt(g(r))),
//   g(r) = 1 - V(r)/Ecm - p^2/r^2,
// with u = r0 / r and u = 1 - s^2, which turns it into
//   theta = pi - 2 (p / r0) \int_0^1 2 ds / sqrt(K(u)),
//   K(u) = g(r0/u) / (1 - u) = (p/r0)^2 (1 + u) + (V(r0) - V(r0/u)) / (Ecm s^2),
// a smooth integrand without the square-root singularity at r0, summed by
// Gauss-Legendre quadrature. Throws EngineStop when the distance of closest
// approach cannot be found.
double scattering_angle_cm(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                           Screening screening = Screening::Universal);

// The same with a given quadrature rule on [0, 1] (nodes and weights), for
// checking the convergence of the default rule.
double scattering_angle_cm(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                           Screening screening, std::span<const double> nodes,
                           std::span<const double> weights);

// Distance of closest approach (cm): the root of 1 - V(r)/Ecm - p^2/r^2,
// which rises monotonically with r. It is bracketed between a radius where
// the bracket function is negative and the Coulomb turning point of the
// largest screening value, then found by Newton steps kept inside the
// bracket (bisection where a step would leave it), to a relative change of
// 1E-14. Throws EngineStop when no bracket is found or the steps do not
// settle within their limit.
double closest_approach(double z1, double z2, double ecm_eV, double impact_parameter_cm,
                        Screening screening = Screening::Universal);

}  // namespace sintrel
