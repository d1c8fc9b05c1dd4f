#pragma once

#include <vector>

namespace sintrel::datagen {

// Shape-preserving piecewise cubic (Fritsch-Carlson slopes, Fritsch-Butland
// harmonic mean) through points with strictly increasing x: no overshoot
// between tabulated values. Used in log-log space for stopping tables.
class MonotoneCubic {
public:
    MonotoneCubic(std::vector<double> x, std::vector<double> y);

    // Value at u; throws std::out_of_range outside [x_first, x_last].
    double operator()(double u) const;

    double first_x() const { return x_.front(); }
    double last_x() const { return x_.back(); }

private:
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<double> slope_;
};

}  // namespace sintrel::datagen
