#include "engine/physics/step_loss_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/energy_loss_step.h"

namespace sintrel {

namespace {

constexpr double kNoBound = std::numeric_limits<double>::infinity();

// Largest bound T on |P - 1| for which a Taylor step is taken to lose
// energy: below 1 P stays positive; half leaves room for the rounding of a
// first-order loss a hair above kMaxTaylorRelativeLoss.
constexpr double kLargestSeriesTerms = 0.5;

// The bound of one Taylor interval i (its entrance positions in [i, i + 1)),
// from the four row values y[0..3] at nodes i - 1 to i + 2 that the series'
// cubic goes through (see cubic_stopping_expansion for the derivatives).
double taylor_interval_bound(const double* y, double index_scale) {
    const double low = std::min(y[1], y[2]);
    const double high = std::max(y[1], y[2]);
    const double d1 = std::abs(y[1] - y[0]);
    const double d2 = std::abs(y[2] - 2.0 * y[1] + y[0]);
    const double d3 = std::abs(y[3] - 3.0 * y[2] + 3.0 * y[1] - y[0]);
    if (!(low > 0.0)) return d1 == 0.0 && d2 == 0.0 && d3 == 0.0 && high == 0.0 ? 0.0 : kNoBound;
    // Largest |d^k S / du^k| over the interval, s = f + 1 in [1, 2):
    // |s - 1/2| <= 3/2 and |(s (s - 2) + 2/3) / 2| <= 1/3.
    const double x = index_scale;
    const double per_u = x * (d1 + 1.5 * d2 + d3 / 3.0);
    const double per_u2 = x * x * (d2 + d3);
    const double per_u3 = x * x * x * d3;
    const double r = kMaxTaylorRelativeLoss;
    const double b1 = r * per_u / low;
    const double b2 = r * per_u2 / low;
    const double b3 = r * per_u3 / low;
    const double t =
        0.5 * b1 + (b1 * b1 + (b2 + b1) * r) / 6.0 +
        (b1 * b1 * b1 + 4.0 * b1 * (b2 + b1) * r + (b3 + 3.0 * b2 + 2.0 * b1) * r * r) / 24.0;
    if (!(t < kLargestSeriesTerms)) return kNoBound;
    return high * (1.0 + t);
}

}  // namespace

StepLossRateBound step_loss_rate_bound(const std::array<double, kStoppingGridIntervals + 1>& row,
                                       double index_scale, EnergyLossStepping stepping) {
    StepLossRateBound bound;
    for (const double value : row) {
        if (!(value >= 0.0)) return StepLossRateBound{kNoBound, kNoBound};
        bound.start_or_runge_kutta = std::max(bound.start_or_runge_kutta, value);
    }
    if (stepping != EnergyLossStepping::taylor) {
        bound.taylor = kNoBound;
        return bound;
    }
    bound.taylor = bound.start_or_runge_kutta;
    for (int i = 1; i <= kStoppingGridIntervals - 2; ++i) {
        bound.taylor =
            std::max(bound.taylor, taylor_interval_bound(row.data() + (i - 1), index_scale));
    }
    return bound;
}

}  // namespace sintrel
