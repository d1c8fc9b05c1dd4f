#include "engine/physics/spline.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace sintrel {

namespace {

// The bisection that locates u among the knots never needs more halvings than this.
constexpr int kMaxBisectionSteps = 100;

void require_same_length(std::size_t expected, std::size_t actual, const char* what) {
    if (actual < expected) {
        throw std::invalid_argument(std::string("spline: array ") + what + " holds " +
                                    std::to_string(actual) + " values, " +
                                    std::to_string(expected) + " needed");
    }
}

}  // namespace

void spline_coefficients(std::span<const double> x, std::span<const double> y, std::span<double> b,
                         std::span<double> c, std::span<double> d) {
    const std::size_t n = x.size();
    require_same_length(n, y.size(), "y");
    require_same_length(n, b.size(), "b");
    require_same_length(n, c.size(), "c");
    require_same_length(n, d.size(), "d");
    if (n == 1) {
        // A single knot: no curve, but defined coefficients for the value at the knot itself.
        b[0] = c[0] = d[0] = 0.0;
    }
    if (n < 2) return;

    // The algorithm is written with 1-based knot numbers as published; k(i) maps them.
    auto k = [](std::size_t i) { return i - 1; };

    if (n == 2) {
        const double slope = (y[1] - y[0]) / (x[1] - x[0]);
        b[0] = b[1] = slope;
        c[0] = c[1] = 0.0;
        d[0] = d[1] = 0.0;
        return;
    }

    // Tridiagonal system: d holds the interval widths, b the diagonal, c the right-hand side
    // (differences of the divided differences).
    d[k(1)] = x[k(2)] - x[k(1)];
    c[k(2)] = (y[k(2)] - y[k(1)]) / d[k(1)];
    for (std::size_t i = 2; i <= n - 1; ++i) {
        d[k(i)] = x[k(i + 1)] - x[k(i)];
        b[k(i)] = 2.0 * (d[k(i - 1)] + d[k(i)]);
        c[k(i + 1)] = (y[k(i + 1)] - y[k(i)]) / d[k(i)];
        c[k(i)] = c[k(i + 1)] - c[k(i)];
    }

    // End conditions: the third derivative at each end matches the cubic through the four end
    // points (third divided differences); with three knots they stay zero.
    b[k(1)] = -d[k(1)];
    b[k(n)] = -d[k(n - 1)];
    c[k(1)] = 0.0;
    c[k(n)] = 0.0;
    if (n > 3) {
        c[k(1)] = c[k(3)] / (x[k(4)] - x[k(2)]) - c[k(2)] / (x[k(3)] - x[k(1)]);
        c[k(n)] = c[k(n - 1)] / (x[k(n)] - x[k(n - 2)]) - c[k(n - 2)] / (x[k(n - 1)] - x[k(n - 3)]);
        c[k(1)] = c[k(1)] * d[k(1)] * d[k(1)] / (x[k(4)] - x[k(1)]);
        c[k(n)] = -c[k(n)] * d[k(n - 1)] * d[k(n - 1)] / (x[k(n)] - x[k(n - 3)]);
    }

    // Forward elimination and back substitution.
    for (std::size_t i = 2; i <= n; ++i) {
        const double t = d[k(i - 1)] / b[k(i - 1)];
        b[k(i)] = b[k(i)] - t * d[k(i - 1)];
        c[k(i)] = c[k(i)] - t * c[k(i - 1)];
    }
    c[k(n)] = c[k(n)] / b[k(n)];
    for (std::size_t i = n - 1; i >= 1; --i) {
        c[k(i)] = (c[k(i)] - d[k(i)] * c[k(i + 1)]) / b[k(i)];
    }

    // Polynomial coefficients of each interval.
    b[k(n)] = (y[k(n)] - y[k(n - 1)]) / d[k(n - 1)] + d[k(n - 1)] * (c[k(n - 1)] + 2.0 * c[k(n)]);
    for (std::size_t i = 1; i <= n - 1; ++i) {
        b[k(i)] = (y[k(i + 1)] - y[k(i)]) / d[k(i)] - d[k(i)] * (c[k(i + 1)] + 2.0 * c[k(i)]);
        d[k(i)] = (c[k(i + 1)] - c[k(i)]) / d[k(i)];
        c[k(i)] = 3.0 * c[k(i)];
    }
    c[k(n)] = 3.0 * c[k(n)];
    d[k(n)] = d[k(n - 1)];
}

double spline_value(std::span<const double> x, std::span<const double> y, std::span<const double> b,
                    std::span<const double> c, std::span<const double> d, double u) {
    const std::size_t n = x.size();
    if (n == 0 || y.size() < n || b.size() < n || c.size() < n || d.size() < n) return 0.0;
    // Written so that a NaN u also answers "no value".
    if (!(u >= x[0] && u <= x[n - 1])) return 0.0;

    // Bisection over 1-based knot numbers: afterwards lower - 1 is the knot i with
    // x_i <= u < x_(i+1), or n when u is the last knot.
    std::size_t lower = 1;
    std::size_t upper = n + 1;
    for (int step = 0; lower < upper && step < kMaxBisectionSteps; ++step) {
        const std::size_t mid = (lower + upper) / 2;
        if (u >= x[mid - 1]) {
            lower = mid + 1;
        } else {
            upper = mid;
        }
    }
    const std::size_t i = lower - 2;  // 0-based index of knot (lower - 1)
    const double dx = u - x[i];
    return y[i] + dx * (b[i] + dx * (c[i] + dx * d[i]));
}

std::size_t SplineSeries::checked_knot_count() const {
    if (knot_count < 0 || knot_count > kMaxSplineKnots) {
        throw std::out_of_range("spline series: knot count " + std::to_string(knot_count) +
                                " outside 0 to " + std::to_string(kMaxSplineKnots));
    }
    return static_cast<std::size_t>(knot_count);
}

void SplineSeries::compute_coefficients() {
    const std::size_t n = checked_knot_count();
    spline_coefficients(std::span<const double>(x.data(), n), std::span<const double>(y.data(), n),
                        std::span<double>(b.data(), n), std::span<double>(c.data(), n),
                        std::span<double>(d.data(), n));
}

double SplineSeries::value(double u) const {
    const std::size_t n = checked_knot_count();
    return spline_value(std::span<const double>(x.data(), n), std::span<const double>(y.data(), n),
                        std::span<const double>(b.data(), n), std::span<const double>(c.data(), n),
                        std::span<const double>(d.data(), n), u);
}

}  // namespace sintrel
