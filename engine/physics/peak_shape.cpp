#include "engine/physics/peak_shape.h"
#include "engine/units_and_constants.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>

namespace sintrel {
namespace {

// Beyond this exponent the EMG's tail factor exp(A) (1 + erf z) loses all
// precision and the shape is its Gaussian limit.
constexpr double kEmgGaussianLimitExponent = 300.0;
// Below this standardised distance the normal tail Phi(z) is written as
// exp(-z^2 / 2) times its Mills-ratio bound 1 / (|z| sqrt(2 pi)).
constexpr double kMillsRatioBelow = -5.0;

}  // namespace

double agaus_peak_height(double sigma_ev, double asymmetry) {
    return 2.0 / ((1.0 + asymmetry) * std::sqrt(2.0 * kPi * sigma_ev * sigma_ev));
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
        return std::exp(-offset * offset / (2.0 * variance)) / std::sqrt(2.0 * kPi * variance);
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

double emg_weight_beyond(double x_ev, double sigma_ev, double tau_ev) {
    const double gaussian_tail = 0.5 * std::erfc(x_ev / (std::numbers::sqrt2 * sigma_ev));
    const double z = (x_ev - sigma_ev * sigma_ev / tau_ev) / sigma_ev;
    double tail_term;
    if (z >= kMillsRatioBelow) {
        // Here sigma^2 / (2 tau^2) - x / tau <= 12.5: no overflow.
        const double exponent = sigma_ev * sigma_ev / (2.0 * tau_ev * tau_ev) - x_ev / tau_ev;
        tail_term = std::exp(exponent) * 0.5 * std::erfc(-z / std::numbers::sqrt2);
    } else {
        // exp(exponent - z^2 / 2) = exp(-x^2 / (2 sigma^2)).
        const double u = x_ev / sigma_ev;
        tail_term = std::exp(-0.5 * u * u) / (-z * std::sqrt(2.0 * kPi));
    }
    return gaussian_tail + tail_term;
}

}  // namespace sintrel
