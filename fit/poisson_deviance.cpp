#include "fit/poisson_deviance.h"

#include <algorithm>
#include <cmath>

namespace korvane::fit {
namespace {

// Below this relative distance of mu from n the residual's slope is taken
// in its limit 1 / sqrt(mu): the ratio (mu - n) / r loses digits there.
constexpr double kSlopeLimitDistance = 1e-6;
// Where |mu - n| / n is below this the deviance is summed as a series.
constexpr double kSeriesLimit = 1e-2;
constexpr int kSeriesTerms = 9;

double Floored(double expected) {
    return std::max(expected, kSmallestExpectedCounts);
}

}  // namespace

double PoissonDeviance(double expected, double counts) {
    const double mu = Floored(expected);
    if (counts > 0.0) {
        // d = 2 n (x - ln(1 + x)) with x = (mu - n) / n. Near mu = n the
        // difference loses every digit, so it is summed as its series
        // x^2/2 - x^3/3 + ... there (to x^9: below 1e-18 relative for
        // |x| < 1e-2).
        const double x = (mu - counts) / counts;
        if (std::fabs(x) < kSeriesLimit) {
            double series = 0.0;
            double power = x;
            for (int k = 2; k <= kSeriesTerms; ++k) {
                power *= x;
                series += (k % 2 == 0 ? 1.0 : -1.0) * power / k;
            }
            return 2.0 * counts * series;
        }
        return std::max(0.0, 2.0 * (mu - counts + counts * std::log(counts / mu)));
    }
    return 2.0 * mu;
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
