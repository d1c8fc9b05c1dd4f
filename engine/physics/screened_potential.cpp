#include "engine/physics/screened_potential.h"

#include <array>
#include <cmath>

#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

constexpr double kScreeningLengthCoefficient = 0.8853;
constexpr double kScreeningLengthExponent = 0.23;

// Phi(x) = sum_i c_i exp(-d_i x), x = r / a.
struct ScreeningTerm {
    double coefficient;
    double decay;
};
constexpr std::array<ScreeningTerm, 4> kUniversalScreening{{
    {0.1818, 3.2},
    {0.5099, 0.9423},
    {0.2802, 0.4029},
    {0.02817, 0.2016},
}};

}  // namespace

double universal_screening_length(double z1, double z2) {
    return kScreeningLengthCoefficient * kScreeningBohrRadius_cm /
           (std::pow(z1, kScreeningLengthExponent) + std::pow(z2, kScreeningLengthExponent));
}

ScreeningValue screening_function(double reduced_separation, Screening screening) {
    if (screening == Screening::None) return {1.0, 0.0};
    ScreeningValue result{0.0, 0.0};
    for (const ScreeningTerm& term : kUniversalScreening) {
        const double value = term.coefficient * std::exp(-term.decay * reduced_separation);
        result.phi += value;
        result.dphi_dx -= term.decay * value;
    }
    return result;
}

double interatomic_potential(double z1, double z2, double separation_cm, PotentialQuantity kind,
                             Screening screening) {
    const double a = universal_screening_length(z1, z2);
    const double r = separation_cm;
    const ScreeningValue screen = screening_function(r / a, screening);
    const double coupling = kElementaryChargeSquared_erg_cm * z1 * z2;  // erg cm
    switch (kind) {
        case PotentialQuantity::Screening:
            return screen.phi;
        case PotentialQuantity::Energy:
            return coupling * screen.phi / r;
        case PotentialQuantity::Derivative:
            return coupling * (screen.dphi_dx / (a * r) - screen.phi / (r * r));
    }
    return screen.phi;
}

}  // namespace sintrel
