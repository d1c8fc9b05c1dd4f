#include "engine/physics/coulomb_wave.h"

#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "engine/engine_stop.h"

// Steed's method, as laid out by A. R. Barnett, D. H. Feng, J. W. Steed and
// L. J. B. Goldfarb, Comput. Phys. Commun. 8 (1974) 377, and in Barnett's
// COULFG (Comput. Phys. Commun. 27 (1982) 147):
//
//   CF1  f_L = F_L'/F_L at the highest l, a real continued fraction whose
//        denominators also give the sign of F_L;
//   F_l, F_l' for l = L down to 0 by the stable downward recurrence, still
//        unnormalised;
//   CF2  p + i q = (G_0' + i F_0')/(G_0 + i F_0), a complex continued
//        fraction;
//   the Wronskian F'G - FG' = 1 then fixes F_0 and G_0; G_l follows by the
//        stable upward recurrence.
//
// Recurrences (Abramowitz & Stegun 14.2.1-14.2.2) with R_l = sqrt(1 +
// eta^2/l^2) and S_l = l/rho + eta/l:
//   u_l' = R_l u_(l-1) - S_l u_l,   u_l' = S_(l+1) u_l - R_(l+1) u_(l+1).
//
// CF2 converges fastest outside the classical turning point and more slowly
// inside it; for the engine's range (rho >= 2.7, eta <= 3.6) it needs a few
// hundred terms at most.

namespace sintrel {
namespace {

constexpr double kFractionAccuracy = 1e-15;
constexpr int kMaxFractionTerms = 200000;
constexpr double kTinyDenominator = 1e-300;

double recurrence_s(double eta, double rho, int l) {
    return l / rho + eta / l;
}
double recurrence_r(double eta, int l) {
    return std::sqrt(1.0 + (eta / l) * (eta / l));
}

[[noreturn]] void fail(const std::string& what, double eta, double rho) {
    throw EngineStop({"Coulomb wave functions: " + what + " (eta = " + std::to_string(eta) +
                      ", rho = " + std::to_string(rho) + ")"});
}

struct LogDerivative {
    double value;       // F_L'/F_L
    double sign_of_fl;  // +1 or -1
};

// CF1 for f_L = F_L'/F_L, evaluated forward by Steed's algorithm:
// f_L = S_(L+1) - R_(L+1)^2 / (S_(L+1) + S_(L+2) - R_(L+2)^2 / (S_(L+2) + S_(L+3) - ...)).
// Every negative partial denominator D_k flips the sign of F_L.
LogDerivative regular_log_derivative(double eta, double rho, int top_l) {
    double f = recurrence_s(eta, rho, top_l + 1);
    double sign = 1.0;
    int l = top_l + 1;
    double d = 1.0 / (recurrence_s(eta, rho, l) + recurrence_s(eta, rho, l + 1));
    if (d < 0.0) sign = -sign;
    double df = -recurrence_r(eta, l) * recurrence_r(eta, l) * d;
    f += df;
    for (int term = 0; term < kMaxFractionTerms; ++term) {
        ++l;
        const double b = recurrence_s(eta, rho, l) + recurrence_s(eta, rho, l + 1);
        const double a = -recurrence_r(eta, l) * recurrence_r(eta, l);
        double denominator = b + a * d;
        if (std::fabs(denominator) < kTinyDenominator) denominator = kTinyDenominator;
        d = 1.0 / denominator;
        if (d < 0.0) sign = -sign;
        df *= b * d - 1.0;
        f += df;
        if (std::fabs(df) < std::fabs(f) * kFractionAccuracy) return {f, sign};
    }
    fail("first continued fraction did not converge", eta, rho);
}

// CF2 for p + i q = H_0^+'/H_0^+ with H^+ = G + i F:
// p + i q = i (1 - eta/rho) + (i/rho) n_1/(d_1 + n_2/(d_2 + ...)),
// n_k = (k + i eta)(k - 1 + i eta), d_k = 2 (rho - eta + i k),
// evaluated by the modified Lentz method.
std::complex<double> outgoing_log_derivative(double eta, double rho) {
    using complex = std::complex<double>;
    const complex i_eta(0.0, eta);
    const complex tiny(kTinyDenominator, 0.0);
    complex fraction = tiny;
    complex c = fraction;
    complex d = 0.0;
    for (int k = 1; k <= kMaxFractionTerms; ++k) {
        const complex numerator =
            (static_cast<double>(k) + i_eta) * (static_cast<double>(k - 1) + i_eta);
        const complex denominator = 2.0 * complex(rho - eta, static_cast<double>(k));
        d = denominator + numerator * d;
        if (std::abs(d) < kTinyDenominator) d = tiny;
        c = denominator + numerator / c;
        if (std::abs(c) < kTinyDenominator) c = tiny;
        d = 1.0 / d;
        const complex delta = c * d;
        fraction *= delta;
        if (std::abs(delta - 1.0) < kFractionAccuracy) {
            return complex(0.0, 1.0 - eta / rho) + complex(0.0, 1.0 / rho) * fraction;
        }
    }
    fail("second continued fraction did not converge", eta, rho);
}

}  // namespace

CoulombWaveFunctions coulomb_wave_functions(double eta, double rho) {
    if (!(rho > 0.0) || !std::isfinite(rho) || !std::isfinite(eta)) {
        fail("rho must be positive and both arguments finite", eta, rho);
    }
    constexpr int top_l = kCoulombMaxL;
    CoulombWaveFunctions out;

    // Unnormalised F_l, F_l' from the top down, starting at +-1.
    const LogDerivative cf1 = regular_log_derivative(eta, rho, top_l);
    out.F[top_l] = cf1.sign_of_fl;
    out.dF[top_l] = cf1.sign_of_fl * cf1.value;
    for (int l = top_l; l >= 1; --l) {
        const double s = recurrence_s(eta, rho, l);
        const double r = recurrence_r(eta, l);
        out.F[l - 1] = (s * out.F[l] + out.dF[l]) / r;
        out.dF[l - 1] = s * out.F[l - 1] - r * out.F[l];
    }
    if (out.F[0] == 0.0) out.F[0] = std::numeric_limits<double>::min();
    const double f0 = out.dF[0] / out.F[0];

    // Wronskian normalisation at l = 0.
    const std::complex<double> pq = outgoing_log_derivative(eta, rho);
    const double p = pq.real();
    const double q = pq.imag();
    if (!(q > 0.0) || !std::isfinite(q) || !std::isfinite(p)) {
        fail("second continued fraction gave no usable value", eta, rho);
    }
    const double gamma = (f0 - p) / q;
    const double f0_normalised = std::copysign(1.0 / std::sqrt((f0 - p) * gamma + q), out.F[0]);
    const double scale = f0_normalised / out.F[0];
    for (int l = 0; l <= top_l; ++l) {
        out.F[l] *= scale;
        out.dF[l] *= scale;
    }
    out.G[0] = gamma * out.F[0];
    out.dG[0] = p * out.G[0] - q * out.F[0];

    // Irregular functions upward.
    for (int l = 0; l < top_l; ++l) {
        const double s = recurrence_s(eta, rho, l + 1);
        const double r = recurrence_r(eta, l + 1);
        out.G[l + 1] = (s * out.G[l] - out.dG[l]) / r;
        out.dG[l + 1] = r * out.G[l] - s * out.G[l + 1];
    }
    return out;
}

}  // namespace sintrel
