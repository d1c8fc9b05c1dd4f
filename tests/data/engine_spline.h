#pragma once

// The data tables as the engine evaluates them: its own spline store over the
// table's points, so these tests check the files through the engine's code.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/physics/spline.h"

namespace data_test {

class EngineSpline {
public:
    EngineSpline(const std::vector<double>& x, const std::vector<double>& y)
        : series_(std::make_unique<sintrel::SplineSeries>()) {
        if (x.size() != y.size() || x.size() > series_->x.size()) {
            throw std::invalid_argument("a table the engine's spline store cannot hold");
        }
        series_->knot_count = static_cast<int>(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            series_->x[i] = x[i];
            series_->y[i] = y[i];
        }
        series_->compute_coefficients();
    }

    // s(u) inside the points, 0 outside (as the engine's tables answer).
    double operator()(double u) const { return series_->value(u); }

private:
    std::unique_ptr<sintrel::SplineSeries> series_;
};

}  // namespace data_test
