#include "engine/physics/peak_shape.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>

namespace sintrel {
namespace {

// Beyond this exponent the EMG's tail factor exp(A) (1 + erf z) loses all
// precision and the shape is its Gaussian limit.
constexpr double kEmgGaussianLimitExponent = 300.0;

}  // namespace

double agaus_exponent(double x_ev, double sigma_ev, double asymmetry) {
    const double side_sigma = x_ev <= 0.0 ? sigma_ev : asymmetry * sigma_ev;
    if (side_sigma == 0.0) {
        // A side of zero width holds nothing but its edge at the peak.
        return x_ev == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return x_ev * x_ev / (2.0 * side_sigma * side_sigma);
}

double agaus_peak_height(double sigma_ev, double asymmetry) {
    return 2.0 / ((1.0 + asymmetry) * std::sqrt(2.0 * std::numbers::pi * sigma_ev * sigma_ev));
}

double emg_value(double x_ev, double sigma_ev, double tau_ev, std::ostream& log) {
    if (!(tau_ev > 0.0)) {
        log << " Warning : sigma0 = 0 in EMG function\n";
        return 0.0;
    }
    const double variance = sigma_ev * sigma_ev;
    const double exponent = variance / (2.0 * tau_ev * tau_ev) - x_ev / tau_ev;
    if (exponent > kEmgGaussianLimitExponent) {
        // A zero-width Gaussian is zero away from its centre; x = tau lies
        // outside this branch when sigma = 0.
        if (variance == 0.0) return 0.0;
        const double offset = x_ev - tau_ev;
        return std::exp(-offset * offset / (2.0 * variance)) /
               std::sqrt(2.0 * std::numbers::pi * variance);
    }
    if (sigma_ev == 0.0) {
        log << " Warning : sigma = 0 in EMG function\n";
        return 0.0;
    }
    const double z = (x_ev - variance / tau_ev) / (std::numbers::sqrt2 * sigma_ev);
    const double scale = std::exp(exponent) / (2.0 * tau_ev);
    if (z > 0.0) return scale * (1.0 + std::erf(z));
    return scale * std::erfc(-z);
}

}  // namespace sintrel
