#pragma once

#include <array>
#include <numbers>

namespace sintrel {

// Gauss-Legendre quadrature on [0, 1]: sum_i weights[i] f(nodes[i])
// integrates polynomials up to degree 2N - 1 exactly. The rule is built at
// compile time: the nodes are the roots of the Legendre polynomial P_N, found
// by Newton's method from the usual cosine estimates.
template <int N>
struct GaussLegendreRule {
    static_assert(N >= 1);
    std::array<double, N> nodes{};    // on (0, 1), falling
    std::array<double, N> weights{};  // sum to 1
};

namespace gauss_legendre_detail {

// cos(x) for 0 <= x <= pi by its Taylor series (constant evaluation has no
// std::cos); 40 terms reach full double precision on that interval.
constexpr double cosine(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 40; ++k) {
        term *= -x * x / ((2.0 * k - 1.0) * (2.0 * k));
        sum += term;
    }
    return sum;
}

constexpr double absolute(double x) {
    return x < 0.0 ? -x : x;
}

}  // namespace gauss_legendre_detail

template <int N>
constexpr GaussLegendreRule<N> gauss_legendre_rule() {
    using gauss_legendre_detail::absolute;
    GaussLegendreRule<N> rule;
    for (int i = 0; i < N; ++i) {
        // Root i of P_N on [-1, 1], then P_N'(x) there.
        double x = gauss_legendre_detail::cosine(std::numbers::pi * (i + 0.75) / (N + 0.5));
        double derivative = 1.0;
        for (int step = 0; step < 100; ++step) {
            double p_n = 1.0;       // P_j(x)
            double p_before = 0.0;  // P_(j-1)(x)
            for (int j = 1; j <= N; ++j) {
                const double p_older = p_before;
                p_before = p_n;
                p_n = ((2.0 * j - 1.0) * x * p_before - (j - 1.0) * p_older) / j;
            }
            derivative = N * (x * p_n - p_before) / (x * x - 1.0);
            const double change = p_n / derivative;
            x -= change;
            if (absolute(change) <= 1e-16) break;
        }
        // Map [-1, 1] onto [0, 1].
        rule.nodes[i] = 0.5 * (1.0 + x);
        rule.weights[i] = 1.0 / ((1.0 - x * x) * derivative * derivative);
    }
    return rule;
}

}  // namespace sintrel
