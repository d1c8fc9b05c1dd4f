/*
 * Builds a shape-preserving piecewise cubic Hermite curve. The constructor checks the points,
 * takes the secant slope of each interval and derives one slope per node. operator() finds the
 * interval that holds u and blends the two end values and slopes with the Hermite basis. An
 * interior node where the data turns or goes flat gets slope zero, so no interval overshoots its
 * end values.
 */
#include "tools/datagen/monotone_cubic.h"

#include <algorithm>
#include <stdexcept>

namespace sintrel::datagen {

MonotoneCubic::MonotoneCubic(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)) {
    const std::size_t n = x_.size();
    // Both checks run before any secant is taken, so secant[0] and secant[n - 2] below always
    // exist.
    if (n < 2 || y_.size() != n) throw std::invalid_argument("monotone cubic needs >= 2 points");
    std::vector<double> secant(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = x_[i + 1] - x_[i];
        // Written as !(h > 0) so that a NaN spacing is rejected as well as zero or negative steps.
        if (!(h > 0.0)) throw std::invalid_argument("monotone cubic needs increasing x");
        secant[i] = (y_[i + 1] - y_[i]) / h;
    }
    slope_.assign(n, 0.0);
    slope_[0] = secant[0];
    slope_[n - 1] = secant[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double left = secant[i - 1];
        const double right = secant[i];
        // A product of zero or less means a sign change or a flat side, and the slope is left at
        // 0.
        if (left * right <= 0.0) continue;  // local extremum: flat
        const double h_left = x_[i] - x_[i - 1];
        const double h_right = x_[i + 1] - x_[i];
        const double w_left = 2.0 * h_right + h_left;
        const double w_right = h_right + 2.0 * h_left;
        // This is a weighted harmonic mean of the two secants. For unit spacing both weights are
        // 3, so left = 1 and right = 3 give 6 / (3 + 1) = 1.5.
        slope_[i] = (w_left + w_right) / (w_left / left + w_right / right);
    }
}

double MonotoneCubic::operator()(double u) const {
    if (u < x_.front() || u > x_.back()) throw std::out_of_range("monotone cubic: outside table");
    const auto upper = std::upper_bound(x_.begin(), x_.end(), u);
    std::size_t i = static_cast<std::size_t>(upper - x_.begin());
    // The clamp handles u equal to the last x, where upper_bound returns end. For x = {0, 1, 2}
    // and u = 2, i goes 3 → 2 → 1, which gives t = 1 on [1, 2].
    i = std::clamp<std::size_t>(i, 1, x_.size() - 1) - 1;
    const double h = x_[i + 1] - x_[i];
    const double t = (u - x_[i]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y_[i] + (t3 - 2 * t2 + t) * h * slope_[i] +
           (-2 * t3 + 3 * t2) * y_[i + 1] + (t3 - t2) * h * slope_[i + 1];
}

}  // namespace sintrel::datagen
