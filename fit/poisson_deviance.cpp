#include "fit/poisson_deviance.h"

#include <algorithm>
#include <cmath>

namespace korvane::fit {
namespace {

// Below this relative distance of mu from n the residual's slope is taken
// in its limit 1 / sqrt(mu): the ratio (mu - n) / r loses digits there.
constexpr double kSlopeLimitDistance = 1e-6;

double Floored(double expected) { return std::max(expected, kSmallestExpectedCounts); }

}  // namespace

double PoissonDeviance(double expected, double counts) {
    const double mu = Floored(expected);
    const double log_term = counts > 0.0 ? counts * std::log(counts / mu) : 0.0;
    // Rounding may leave a tiny negative value where mu is n.
    return std::max(0.0, 2.0 * (mu - counts + log_term));
}

double DevianceResidual(double expected, double counts) {
    const double root = std::sqrt(PoissonDeviance(expected, counts));
    return Floored(expected) >= counts ? root : -root;
}

double DevianceResidualSlope(double expected, double counts) {
    const double mu = Floored(expected);
    if (std::fabs(mu - counts) <= kSlopeLimitDistance * mu) return 1.0 / std::sqrt(mu);
    // d r / d mu = (1 - n / mu) / r = (mu - n) / (mu r).
    return (mu - counts) / (mu * DevianceResidual(mu, counts));
}

double PearsonTerm(double expected, double counts) {
    const double mu = Floored(expected);
    return (counts - mu) * (counts - mu) / mu;
}

}  // namespace korvane::fit
