// The engine's cubic spline on smooth functions that are not cubics: its error between the
// knots against the known values of the function, and how that error shrinks with the knot
// spacing h (fourth order, as the end conditions keep the ends as accurate as the middle).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/physics/spline.h"

namespace sintrel {
namespace {

struct SmoothCase {
    const char* name;
    std::function<double(double)> f;
    double from;
    double to;
    double max_fourth_derivative;  // max |f''''| over [from, to]
};

// The largest |s - f| at the midpoints between n equally spaced knots.
double largest_midpoint_error(const SmoothCase& c, int knot_count) {
    const auto n = static_cast<std::size_t>(knot_count);
    std::vector<double> x(n), y(n), b(n), cc(n), d(n);
    const double h = (c.to - c.from) / (knot_count - 1);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = c.from + h * static_cast<double>(i);
        y[i] = c.f(x[i]);
    }
    spline_coefficients(x, y, b, cc, d);
    double largest = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double u = x[i] + 0.5 * h;
        largest = std::max(largest, std::abs(spline_value(x, y, b, cc, d, u) - c.f(u)));
    }
    return largest;
}

const SmoothCase kCases[] = {
    {"sin x on [0, 3]", [](double u) { return std::sin(u); }, 0.0, 3.0, 1.0},
    {"exp x on [0, 2]", [](double u) { return std::exp(u); }, 0.0, 2.0, std::exp(2.0)},
    // A stopping-like curve against ln E: 1 / (1 + x^2) on [0.5, 3].
    {"1/(1+x^2) on [0.5, 3]", [](double u) { return 1.0 / (1.0 + u * u); }, 0.5, 3.0, 24.0},
};

// An interpolating cubic spline with exact end derivatives errs by at most
// 5/384 h^4 max|f''''| between the knots. The end conditions here take the third derivative
// from the four end points instead: same order, a larger constant (up to 2.5 times the bound
// near the ends for exp x), so allow three times that.
TEST(SplineSmoothFunctions, MidpointErrorStaysWithinTheFourthOrderBound) {
    for (const SmoothCase& c : kCases) {
        for (int knots : {11, 21, 41}) {
            const double h = (c.to - c.from) / (knots - 1);
            const double bound = 3.0 * 5.0 / 384.0 * std::pow(h, 4) * c.max_fourth_derivative;
            EXPECT_LE(largest_midpoint_error(c, knots), bound)
                << c.name << ", " << knots << " knots";
        }
    }
}

// Halving h divides a fourth-order error by about 16 (from 21 to 41 knots: 15.1 to 22 for
// these functions); end conditions of lower order (a natural spline's zero curvature at the
// ends) would leave an error falling only by 4 to 8 near the ends.
TEST(SplineSmoothFunctions, HalvingTheSpacingDividesTheErrorBySixteen) {
    for (const SmoothCase& c : kCases) {
        const double coarse = largest_midpoint_error(c, 21);
        const double fine = largest_midpoint_error(c, 41);
        EXPECT_GT(coarse / fine, 12.0) << c.name;
        EXPECT_LT(coarse / fine, 24.0) << c.name;
    }
}

}  // namespace
}  // namespace sintrel
