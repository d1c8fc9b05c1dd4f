/*
 * Computes the Oen-Robinson electronic energy loss of a head-on ion-atom collision and fits a
 * three-term series in energy per amu to it. The screening length and a bisection on the Moliere
 * potential give the closest approach r0 at the centre-of-mass energy. The loss formula combines
 * r0 with the electronic stopping from ConstructedStopping. fit_sigma0 samples that loss at 41
 * log-spaced energies and solves a column-scaled least-squares problem through solve3.
 */
#include "tools/datagen/head_on_energy_loss.h"
#include "engine/units_and_constants.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace sintrel::datagen {

namespace {

constexpr double kScreeningPrefactor = 0.8853;
constexpr double kOenRobinsonFactor = 0.045;
constexpr double kOenRobinsonDecay = 0.3;
constexpr int kFitEnergies = 41;

// The three weights sum to 1, so Phi(0) = 1 and the potential approaches bare Coulomb at small r.
double moliere_screening(double x) {
    return 0.35 * std::exp(-0.3 * x) + 0.55 * std::exp(-1.2 * x) + 0.10 * std::exp(-6.0 * x);
}

double ion_mass_u(Ion ion) {
    return ion == Ion::Hydrogen ? kHydrogen1AtomMass_amu : kHelium4AtomMass_amu;
}
int ion_z(Ion ion) {
    return ion == Ion::Hydrogen ? 1 : 2;
}

// Solves a 3 x 3 linear system by Gaussian elimination with partial pivoting.
std::array<double, 3> solve3(std::array<std::array<double, 4>, 3> m) {
    // Gauss-Jordan elimination on the augmented matrix [A | b], taken by value: each pivot clears
    // its column both above and below. Only the diagonal is left, so each unknown is its right
    // side divided by its diagonal. An exactly zero pivot throws.
    for (std::size_t col = 0; col < 3; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 3; ++r) {
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        }
        std::swap(m[col], m[pivot]);
        if (m[col][col] == 0.0) throw std::runtime_error("sigma0 fit: singular system");
        for (std::size_t r = 0; r < 3; ++r) {
            if (r == col) continue;
            const double f = m[r][col] / m[col][col];
            for (std::size_t c = col; c < 4; ++c) m[r][c] -= f * m[col][c];
        }
    }
    return {m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

}  // namespace

double screening_length_cm(int z1, int z2) {
    return kScreeningPrefactor * kBohrRadius_cm /
           std::sqrt(std::pow(z1, 2.0 / 3.0) + std::pow(z2, 2.0 / 3.0));
}

double head_on_closest_approach_cm(int z1, int z2, double ecm_ev) {
    const double a = screening_length_cm(z1, z2);
    // V(r) = Z1 Z2 e^2 Phi(r/a) / r falls monotonically: bisect V(r) = Ecm.
    auto excess = [&](double r) {
        // A positive result means the potential at r still exceeds Ecm, so r lies inside the
        // turning point.
        return kElementaryChargeSquared_eV_cm * z1 * z2 * moliere_screening(r / a) / r - ecm_ev;
    };
    double inner = 1e-16;
    // Because Phi never exceeds 1, the screened potential at this radius is at most Ecm, so the
    // root lies at or inside it.
    double outer =
        kElementaryChargeSquared_eV_cm * z1 * z2 / ecm_ev;  // bare Coulomb distance: V below Ecm
    // A very high Ecm pushes the turning point below this inner bound, and the bisection would
    // then have no bracket.
    if (excess(inner) <= 0.0) throw std::runtime_error("closest approach below 1e-16 cm");
    for (int i = 0; i < 200; ++i) {
        // The bisection uses the geometric mean, which halves the logarithmic width of the bracket
        // each step. After 200 steps inner and outer agree to double precision.
        const double mid = std::sqrt(inner * outer);
        (excess(mid) > 0.0 ? inner : outer) = mid;
    }
    return std::sqrt(inner * outer);
}

double oen_robinson_head_on_loss_ev(const ConstructedStopping& stopping, Ion ion, int z2,
                                    double e_kev) {
    const int z1 = ion_z(ion);
    const double a = screening_length_cm(z1, z2);
    const double m2 = stopping.atomic_weight_u(z2);
    // Centre-of-mass energy is E m2 / (m1 + m2). For example, a 100 keV proton on silicon (m2
    // about 28.09 u) gives about 9.65e4 eV.
    const double ecm_ev = e_kev * kEvPerKev * m2 / (ion_mass_u(ion) + m2);
    const double r0 = head_on_closest_approach_cm(z1, z2, ecm_ev);
    // Stopping is converted from eV/(1E15 atoms/cm2) to eV cm2, so dividing by pi a^2 yields eV.
    const double se_ev_cm2 = stopping.electronic(ion, z2, e_kev) * kPer1e15AtomsCm2;
    return kOenRobinsonFactor * se_ev_cm2 / (kPi * a * a) * std::exp(-kOenRobinsonDecay * r0 / a);
}

namespace {

double sigma0_polynomial(const std::array<double, 3>& a, double e) {
    return a[0] * std::sqrt(e) + a[1] * e + a[2] * e * std::sqrt(e);
}

}  // namespace

Sigma0Fit fit_sigma0(const ConstructedStopping& stopping, Ion ion, int z2) {
    // Least squares on the relative deviation sigma0 / Q - 1: each row is the
    // basis (e^1/2, e, e^3/2) divided by Q, fitted to 1. Columns are scaled
    // to unit size before the normal equations are formed.
    const double m1_u = ion_mass_u(ion);
    std::vector<double> energies_per_amu;
    std::vector<double> losses_ev;
    // Energies are spaced geometrically: i = 0 gives 20 keV, i = 40 gives 420 keV, and each step
    // multiplies by 21^(1/40), about 1.079.
    for (int i = 0; i < kFitEnergies; ++i) {
        const double e_kev =
            kSigma0FitLowKeV * std::pow(kSigma0FitHighKeV / kSigma0FitLowKeV,
                                        static_cast<double>(i) / (kFitEnergies - 1));
        // The fit variable is keV per amu of the ion, the unit the sigma0 coefficients expect.
        energies_per_amu.push_back(e_kev / m1_u);
        losses_ev.push_back(oen_robinson_head_on_loss_ev(stopping, ion, z2, e_kev));
    }
    std::vector<std::array<double, 3>> rows;
    std::array<double, 3> scale{};
    for (std::size_t k = 0; k < energies_per_amu.size(); ++k) {
        const double e = energies_per_amu[k];
        // Dividing both the basis and the target by Q makes each residual the relative deviation,
        // so every energy weighs alike.
        rows.push_back(
            {std::sqrt(e) / losses_ev[k], e / losses_ev[k], e * std::sqrt(e) / losses_ev[k]});
        // scale holds each column's largest magnitude. Dividing by it keeps the normal-matrix
        // entries near 1, although e^1/2 and e^3/2 span very different ranges.
        for (std::size_t c = 0; c < 3; ++c)
            scale[c] = std::max(scale[c], std::fabs(rows.back()[c]));
    }
    std::array<std::array<double, 4>, 3> normal{};
    for (const auto& row : rows) {
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t c = 0; c < 3; ++c)
                normal[r][c] += row[r] / scale[r] * row[c] / scale[c];
            // The target of every row is 1, so the right side sums the scaled basis values.
            normal[r][3] += row[r] / scale[r];
        }
    }
    const std::array<double, 3> scaled = solve3(normal);
    Sigma0Fit fit;
    // Each solved value multiplies column/scale, so the true coefficient is that value divided by
    // the same scale.
    for (std::size_t c = 0; c < 3; ++c) fit.coefficients[c] = scaled[c] / scale[c];
    // The deviation is checked only at the 41 sample energies, not between or beyond them.
    for (std::size_t k = 0; k < energies_per_amu.size(); ++k) {
        const double relative =
            sigma0_polynomial(fit.coefficients, energies_per_amu[k]) / losses_ev[k] - 1.0;
        fit.max_relative_deviation = std::max(fit.max_relative_deviation, std::fabs(relative));
    }
    return fit;
}

}  // namespace sintrel::datagen
