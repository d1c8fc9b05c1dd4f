#pragma once

// The cubic spline of Forsythe, Malcolm and Moler (SPLINE / SEVAL), written
// out here so that the tests evaluate the data tables the way the engine
// does, independently of the engine's own code.

#include <algorithm>
#include <vector>

namespace data_test {

class FmmSpline {
public:
    FmmSpline(std::vector<double> x, std::vector<double> y)
        : x_(std::move(x)), y_(std::move(y)), b_(x_.size()), c_(x_.size()), d_(x_.size()) {
        const std::size_t n = x_.size();
        if (n < 2) return;
        if (n == 2) {
            b_[0] = b_[1] = (y_[1] - y_[0]) / (x_[1] - x_[0]);
            return;
        }
        d_[0] = x_[1] - x_[0];
        c_[1] = (y_[1] - y_[0]) / d_[0];
        for (std::size_t i = 1; i + 1 < n; ++i) {
            d_[i] = x_[i + 1] - x_[i];
            b_[i] = 2.0 * (d_[i - 1] + d_[i]);
            c_[i + 1] = (y_[i + 1] - y_[i]) / d_[i];
            c_[i] = c_[i + 1] - c_[i];
        }
        b_[0] = -d_[0];
        b_[n - 1] = -d_[n - 2];
        c_[0] = c_[n - 1] = 0.0;
        if (n > 3) {
            c_[0] = c_[2] / (x_[3] - x_[1]) - c_[1] / (x_[2] - x_[0]);
            c_[n - 1] = c_[n - 2] / (x_[n - 1] - x_[n - 3]) - c_[n - 3] / (x_[n - 2] - x_[n - 4]);
            c_[0] = c_[0] * d_[0] * d_[0] / (x_[3] - x_[0]);
            c_[n - 1] = -c_[n - 1] * d_[n - 2] * d_[n - 2] / (x_[n - 1] - x_[n - 4]);
        }
        for (std::size_t i = 1; i < n; ++i) {
            const double t = d_[i - 1] / b_[i - 1];
            b_[i] -= t * d_[i - 1];
            c_[i] -= t * c_[i - 1];
        }
        c_[n - 1] /= b_[n - 1];
        for (std::size_t i = n - 1; i-- > 0;) c_[i] = (c_[i] - d_[i] * c_[i + 1]) / b_[i];
        b_[n - 1] = (y_[n - 1] - y_[n - 2]) / d_[n - 2] + d_[n - 2] * (c_[n - 2] + 2.0 * c_[n - 1]);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            b_[i] = (y_[i + 1] - y_[i]) / d_[i] - d_[i] * (c_[i + 1] + 2.0 * c_[i]);
            d_[i] = (c_[i + 1] - c_[i]) / d_[i];
            c_[i] *= 3.0;
        }
        c_[n - 1] *= 3.0;
        d_[n - 1] = d_[n - 2];
    }

    // s(u) inside the knots, 0 outside (as the engine's tables answer).
    double operator()(double u) const {
        if (x_.empty() || u < x_.front() || u > x_.back()) return 0.0;
        const auto upper = std::upper_bound(x_.begin(), x_.end(), u);
        const std::size_t i = static_cast<std::size_t>(upper - x_.begin()) - 1;
        const double dx = u - x_[i];
        return y_[i] + dx * (b_[i] + dx * (c_[i] + dx * d_[i]));
    }

private:
    std::vector<double> x_, y_, b_, c_, d_;
};

}  // namespace data_test
