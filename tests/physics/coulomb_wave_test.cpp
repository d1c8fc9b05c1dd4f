/*
 * Checks coulomb_wave_functions for every l up to kCoulombMaxL against references built here in
 * long double: a power series for the regular function F and its slope, an asymptotic expansion
 * for F and G at large rho, and an inward Runge-Kutta integration for the irregular function G
 * where it grows. Further checks cover the Riccati-Bessel limit at eta = 0, the Wronskian
 * identity, and the EngineStop thrown for bad input. The references share no code with the engine,
 * so agreement tests the engine's method rather than repeating it.
 */
#include "engine/physics/coulomb_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

using Real = long double;
using Complex = std::complex<Real>;
// Long double pi keeps the reference values more precise than the double tolerances they are
// compared with.
constexpr Real kPiL = std::numbers::pi_v<long double>;

// The engine needs eta <= 3.57 and rho >= 2.77 (alpha + 16O above 2 MeV at
// 5.6 fm); the grids below cover that range and go beyond it.
constexpr double kEtas[] = {0.3, 1.0, 2.0, 3.57};
// The first radius is the engine's stated lower bound, so the grid starts exactly where the
// engine's range begins.
constexpr double kSmallRhos[] = {2.77, 4.0, 6.5};

// ---------------------------------------------------------------------------
// Independent reference values.

// Regular function from its power series (Abramowitz & Stegun 14.1.3-14.1.7):
// F_L = C_L(eta) sum_{k>=L+1} A_k rho^k, A_{L+1} = 1, A_{L+2} = eta/(L+1),
// (k+L)(k-L-1) A_k = 2 eta A_{k-1} - A_{k-2};
// C_L = 2^L exp(-pi eta/2) |Gamma(L+1+i eta)| / (2L+1)!, with
// |Gamma(1+i eta)|^2 = pi eta / sinh(pi eta) and
// |Gamma(L+1+i eta)|^2 = |Gamma(1+i eta)|^2 prod_{s=1}^{L} (s^2 + eta^2).
struct ValueAndSlope {
    // Function value at rho.
    Real value;
    // Derivative with respect to rho, not with respect to radius.
    Real slope;
};

// Sums A_k rho^k from k = L+1 upward, together with its term-by-term derivative, then scales both
// by C_L(eta).
ValueAndSlope regular_by_series(int l, Real eta, Real rho) {
    // At eta = 0 the ratio pi eta / sinh(pi eta) is 0/0, so its limit 1 is used directly.
    Real gamma_modulus_squared = eta == 0 ? 1.0L : kPiL * eta / std::sinh(kPiL * eta);
    // Applies the product formula; for l = 2 it multiplies by (1 + eta^2)(4 + eta^2).
    for (int s = 1; s <= l; ++s) gamma_modulus_squared *= s * s + eta * eta;
    Real factorial = 1.0L;
    // (2L+1)!; for l = 2 the loop runs n = 2..5 and gives 120.
    for (int n = 2; n <= 2 * l + 1; ++n) factorial *= n;
    const Real c_l = std::pow(2.0L, l) * std::exp(-kPiL * eta / 2.0L) *
                     std::sqrt(gamma_modulus_squared) / factorial;

    // Together with a_last, this keeps the two earlier coefficients the three-term recurrence
    // needs.
    Real a_before = 0.0L;  // A_{k-2}
    Real a_last = 1.0L;    // A_{k-1}, starting at A_{L+1}
    Real value = std::pow(rho, l + 1);
    Real slope = (l + 1) * std::pow(rho, l);
    for (int k = l + 2; k < 400; ++k) {
        // The first step takes A_{L+2} = eta/(L+1) from its closed form; every later step uses the
        // recurrence.
        const Real a_k = k == l + 2 ? eta / (l + 1)
                                    : (2.0L * eta * a_last - a_before) / ((k + l) * (k - l - 1.0L));
        const Real term = a_k * std::pow(rho, k);
        value += term;
        slope += k * a_k * std::pow(rho, k - 1);
        a_before = a_last;
        a_last = a_k;
        // Stopping is held off until k passes 40 + 2 rho, so the terms have passed their largest
        // size; after that the sum ends once a term falls below 1e-25 of the total.
        if (k > 40 + 2 * rho && std::fabs(term) < 1e-25L * std::fabs(value)) break;
    }
    return {c_l * value, c_l * slope};
}

// arg Gamma(L+1+i eta): Stirling's series at z = N+1+i eta, brought down with
// Gamma(z+1) = z Gamma(z).
Real coulomb_phase(int l, Real eta) {
    // Moving z 30 units to the right makes |z| large enough for the Stirling series, cut off after
    // z^-5, to be accurate.
    constexpr int shift = 30;
    const Complex z(l + 1 + shift, eta);
    const Complex log_gamma = (z - 0.5L) * std::log(z) - z + 0.5L * std::log(2.0L * kPiL) +
                              1.0L / (12.0L * z) - 1.0L / (360.0L * z * z * z) +
                              1.0L / (1260.0L * std::pow(z, 5));
    Real phase = log_gamma.imag();
    // Since arg Gamma(z) = arg Gamma(z+1) - arg z, each shift step removes arg(s + i eta) =
    // atan2(eta, s).
    for (int s = l + 1; s <= l + shift; ++s) phase -= std::atan2(eta, Real(s));
    return phase;
}

struct RegularAndIrregular {
    // F, F', G and G' at one rho.
    Real f, df, g, dg;
};

// Asymptotic expansion for large rho (A&S 14.5.1-14.5.8).
RegularAndIrregular asymptotic(int l, Real eta, Real rho) {
    // Starting terms of the four series; the slope series g* starts at 1 - eta/rho.
    Real f = 1, g = 0, fs = 0, gs = 1 - eta / rho;  // f_0, g_0, f*_0, g*_0
    Real sum_f = f, sum_g = g, sum_fs = fs, sum_gs = gs;
    // The expansion is asymptotic, so at most 60 terms are added; it stops once a pair of terms
    // falls below 1e-22.
    for (int k = 0; k < 60; ++k) {
        const Real a = (2 * k + 1) * eta / ((2 * k + 2) * rho);
        const Real b = (l * (l + 1) - k * (k + 1) + eta * eta) / ((2 * k + 2) * rho);
        const Real f_next = a * f - b * g;
        const Real g_next = a * g + b * f;
        const Real fs_next = a * fs - b * gs - f_next / rho;
        const Real gs_next = a * gs + b * fs - g_next / rho;
        f = f_next, g = g_next, fs = fs_next, gs = gs_next;
        sum_f += f, sum_g += g, sum_fs += fs, sum_gs += gs;
        if (std::fabs(f) + std::fabs(g) < 1e-22L) break;
    }
    // Coulomb phase argument theta_l = rho - eta ln(2 rho) - l pi/2 + sigma_l.
    const Real theta = rho - eta * std::log(2 * rho) - l * kPiL / 2 + coulomb_phase(l, eta);
    const Real c = std::cos(theta), s = std::sin(theta);
    // F = g cos + f sin and G = f cos - g sin; the slopes are built the same way from the starred
    // sums.
    return {sum_g * c + sum_f * s, sum_gs * c + sum_fs * s, sum_f * c - sum_g * s,
            sum_fs * c - sum_gs * s};
}

// The Coulomb equation u'' = (l(l+1)/rho^2 + 2 eta/rho - 1) u integrated by
// fourth-order Runge-Kutta from (rho_from, u, u') to rho_to.
ValueAndSlope integrate_inwards(int l, Real eta, Real rho_from, ValueAndSlope start, Real rho_to) {
    // Right-hand factor of the Coulomb equation, so that u'' = curvature(rho) u.
    auto curvature = [&](Real rho) { return l * (l + 1) / (rho * rho) + 2 * eta / rho - 1; };
    // Sets the step near 2e-3; from 60 down to 6.5 that gives 26751 steps. Because rho_to <
    // rho_from, h is negative.
    const int steps = static_cast<int>((rho_from - rho_to) / 2e-3L) + 1;
    const Real h = (rho_to - rho_from) / steps;
    Real rho = rho_from, u = start.value, v = start.slope;
    // Classic RK4 applied to the first-order system u' = v, v' = curvature u.
    for (int i = 0; i < steps; ++i) {
        const Real k1u = v, k1v = curvature(rho) * u;
        const Real k2u = v + h / 2 * k1v, k2v = curvature(rho + h / 2) * (u + h / 2 * k1u);
        const Real k3u = v + h / 2 * k2v, k3v = curvature(rho + h / 2) * (u + h / 2 * k2u);
        const Real k4u = v + h * k3v, k4v = curvature(rho + h) * (u + h * k3u);
        u += h / 6 * (k1u + 2 * k2u + 2 * k3u + k4u);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        rho += h;
    }
    return {u, v};
}

// The tolerance scales with |expected|, so large and small values are checked to the same number
// of digits.
void expect_relative(double actual, long double expected, double tolerance, const char* what, int l,
                     double eta, double rho) {
    EXPECT_NEAR(actual, static_cast<double>(expected),
                tolerance * std::fabs(static_cast<double>(expected)))
        << what << " l=" << l << " eta=" << eta << " rho=" << rho;
}

// ---------------------------------------------------------------------------

// Without charge the functions are Riccati-Bessel functions:
// F_l = rho j_l(rho), G_l = -rho y_l(rho); F_0 = sin rho, G_0 = cos rho.
TEST(CoulombWaveFunctions, EtaZeroGivesRiccatiBessel) {
    // Includes 0.5, below the engine's range, to test the eta = 0 branch at small rho.
    for (double rho : {0.5, 2.77, 7.0, 20.0}) {
        const CoulombWaveFunctions w = coulomb_wave_functions(0.0, rho);
        EXPECT_NEAR(w.F[0], std::sin(rho), 1e-14);
        EXPECT_NEAR(w.G[0], std::cos(rho), 1e-14);
        for (int l = 0; l <= kCoulombMaxL; ++l) {
            expect_relative(w.F[l], rho * std::sph_bessel(l, rho), 1e-12, "F", l, 0.0, rho);
            expect_relative(w.G[l], -rho * std::sph_neumann(l, rho), 1e-12, "G", l, 0.0, rho);
        }
    }
}

// Tests the regular function and its slope on the small-rho grid, where the series converges
// quickly.
TEST(CoulombWaveFunctions, RegularFunctionMatchesPowerSeries) {
    for (double eta : kEtas) {
        for (double rho : kSmallRhos) {
            const CoulombWaveFunctions w = coulomb_wave_functions(eta, rho);
            for (int l = 0; l <= kCoulombMaxL; ++l) {
                const ValueAndSlope series = regular_by_series(l, eta, rho);
                expect_relative(w.F[l], series.value, 1e-11, "F", l, eta, rho);
                expect_relative(w.dF[l], series.slope, 1e-11, "F'", l, eta, rho);
            }
        }
    }
}

TEST(CoulombWaveFunctions, BothFunctionsMatchAsymptoticExpansionAtLargeRho) {
    // At rho = 60 the asymptotic series converges; absolute tolerances are used because F and G
    // are of order 1 there and can pass through zero.
    constexpr double rho = 60.0;
    for (double eta : kEtas) {
        const CoulombWaveFunctions w = coulomb_wave_functions(eta, rho);
        for (int l = 0; l <= kCoulombMaxL; ++l) {
            const RegularAndIrregular reference = asymptotic(l, eta, rho);
            EXPECT_NEAR(w.F[l], static_cast<double>(reference.f), 1e-11)
                << "l=" << l << " eta=" << eta;
            EXPECT_NEAR(w.G[l], static_cast<double>(reference.g), 1e-11)
                << "l=" << l << " eta=" << eta;
            EXPECT_NEAR(w.dF[l], static_cast<double>(reference.df), 1e-11)
                << "l=" << l << " eta=" << eta;
            EXPECT_NEAR(w.dG[l], static_cast<double>(reference.dg), 1e-11)
                << "l=" << l << " eta=" << eta;
        }
    }
}

// The irregular function inside the turning point, where it grows: carried
// in from rho = 60 by integrating the Coulomb equation.
TEST(CoulombWaveFunctions, IrregularFunctionMatchesIntegrationFromLargeRho) {
    // Each target radius continues from the result at the previous one, so the integration runs
    // once from 60 down to 2.77. G grows inward, so the 1e-9 relative tolerance absorbs the step
    // error.
    constexpr double rho_start = 60.0;
    for (double eta : kEtas) {
        for (int l = 0; l <= kCoulombMaxL; ++l) {
            const RegularAndIrregular start = asymptotic(l, eta, rho_start);
            ValueAndSlope g{start.g, start.dg};
            Real rho_now = rho_start;
            for (double rho : {6.5, 4.0, 2.77}) {
                g = integrate_inwards(l, eta, rho_now, g, rho);
                rho_now = rho;
                const CoulombWaveFunctions w = coulomb_wave_functions(eta, rho);
                expect_relative(w.G[l], g.value, 1e-9, "G", l, eta, rho);
                expect_relative(w.dG[l], g.slope, 1e-9, "G'", l, eta, rho);
            }
        }
    }
}

// F'G - FG' equals 1 at every rho, which links the regular and irregular solutions without needing
// any reference values.
TEST(CoulombWaveFunctions, WronskianIsOne) {
    for (double eta : kEtas) {
        for (double rho : {0.8, 2.77, 3.5, 5.0, 9.0, 25.0}) {
            const CoulombWaveFunctions w = coulomb_wave_functions(eta, rho);
            for (int l = 0; l <= kCoulombMaxL; ++l) {
                EXPECT_NEAR(w.dF[l] * w.G[l] - w.F[l] * w.dG[l], 1.0, 1e-12)
                    << "l=" << l << " eta=" << eta << " rho=" << rho;
            }
        }
    }
}

// Zero rho, negative rho and NaN eta all have to stop the engine rather than return values.
TEST(CoulombWaveFunctions, RejectsNonPositiveRho) {
    EXPECT_THROW(coulomb_wave_functions(1.0, 0.0), EngineStop);
    EXPECT_THROW(coulomb_wave_functions(1.0, -2.0), EngineStop);
    EXPECT_THROW(coulomb_wave_functions(std::nan(""), 3.0), EngineStop);
}

}  // namespace
}  // namespace sintrel
