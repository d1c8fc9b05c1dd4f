#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace sintrel {

// The cubic interpolating spline of Forsythe, Malcolm and Moler (SPLINE / SEVAL).
// On [x_i, x_(i+1)] the curve is s(u) = y_i + b_i dx + c_i dx^2 + d_i dx^3 with dx = u - x_i.
// The end conditions take the third derivative at each end from the cubic through the
// four end points, so data sampled from any cubic are reproduced exactly (n >= 4).

// Fills b, c, d (each of the length of x) for the knots x (strictly increasing) and values y.
// Fewer than two knots: nothing is computed. Two knots: the straight line through them.
void spline_coefficients(std::span<const double> x, std::span<const double> y, std::span<double> b,
                         std::span<double> c, std::span<double> d);

// s(u), or 0 when u lies outside [x_1, x_n] (or is not a number). u = x_n gives y_n.
double spline_value(std::span<const double> x, std::span<const double> y, std::span<const double> b,
                    std::span<const double> c, std::span<const double> d, double u);

inline constexpr int kMaxSplineKnots = 300;

// One tabulated curve with its spline, in fixed storage (no allocation while a run goes on).
struct SplineSeries {
    int knot_count = 0;
    std::array<double, kMaxSplineKnots> x{};
    std::array<double, kMaxSplineKnots> y{};
    std::array<double, kMaxSplineKnots> b{};
    std::array<double, kMaxSplineKnots> c{};
    std::array<double, kMaxSplineKnots> d{};

    // Recomputes b, c, d from the first knot_count knots.
    void compute_coefficients();
    // s(u) over the first knot_count knots; 0 outside them.
    double value(double u) const;

private:
    std::size_t checked_knot_count() const;
};

}  // namespace sintrel
