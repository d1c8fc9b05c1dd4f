#include "engine/physics/peak_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace sintrel {
namespace {

// Trapezoid integral of f over [from, to] with n steps.
template <typename F>
double integrate(F f, double from, double to, int n) {
    const double h = (to - from) / n;
    double sum = 0.5 * (f(from) + f(to));
    for (int i = 1; i < n; ++i) sum += f(from + i * h);
    return sum * h;
}

double gaussian(double x, double mean, double sigma) {
    const double d = x - mean;
    return std::exp(-d * d / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * std::numbers::pi));
}

TEST(AsymmetricGaussian, HasUnitAreaAndSideAreasInTheRatioOfTheWidths) {
    const double sigma = 150.0;  // eV
    for (double s : {0.0, 0.5, 1.0, 2.0, 3.5}) {
        auto density = [&](double x) {
            return agaus_peak_height(sigma, s) * std::exp(-agaus_exponent(x, sigma, s));
        };
        const double above = integrate(density, -12 * sigma, 0.0, 20000);
        const double below = s == 0.0 ? 0.0 : integrate(density, 0.0, 12 * sigma * s, 20000);
        // Tolerance: trapezoid error at 20000 steps, well below 1E-7.
        EXPECT_NEAR(above + below, 1.0, 1e-7) << "s = " << s;
        // The side below the peak is s times as wide and holds s times the counts.
        EXPECT_NEAR(below, s * above, 1e-7) << "s = " << s;
    }
}

TEST(AsymmetricGaussian, ExponentUsesTheWidthOfEachSide) {
    // x^2 / (2 sigma^2) above the peak, x^2 / (2 s^2 sigma^2) below it.
    EXPECT_DOUBLE_EQ(agaus_exponent(-200.0, 100.0, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(agaus_exponent(200.0, 100.0, 2.0), 0.5);
    EXPECT_DOUBLE_EQ(agaus_exponent(0.0, 100.0, 2.0), 0.0);
    // A low side of zero width: nothing below the peak, no NaN at it.
    EXPECT_EQ(agaus_exponent(0.0, 100.0, 0.0), 0.0);
    EXPECT_TRUE(std::isinf(agaus_exponent(1.0, 100.0, 0.0)));
    EXPECT_EQ(std::exp(-agaus_exponent(1.0, 100.0, 0.0)), 0.0);
}

TEST(ExponentiallyModifiedGaussian, HasUnitAreaMeanTauAndVarianceSigmaSquaredPlusTauSquared) {
    // Moments of the convolution of a Gaussian (0, sigma^2) with an
    // exponential of mean tau: mean tau, variance sigma^2 + tau^2. (Tails
    // short enough for the Gaussian-limit branch are tested below.)
    const struct {
        double sigma;
        double tau;
    } cases[] = {{100.0, 20.0}, {100.0, 100.0}, {50.0, 400.0}, {100.0, 8.0}};
    for (const auto& c : cases) {
        std::ostringstream log;
        auto density = [&](double x) { return emg_value(x, c.sigma, c.tau, log); };
        const double from = -12 * c.sigma;
        const double to = 12 * c.sigma + 40 * c.tau;
        const int steps = 200000;
        const double area = integrate(density, from, to, steps);
        const double mean = integrate([&](double x) { return x * density(x); }, from, to, steps);
        const double second =
            integrate([&](double x) { return x * x * density(x); }, from, to, steps);
        EXPECT_NEAR(area, 1.0, 1e-6) << c.sigma << " " << c.tau;
        EXPECT_NEAR(mean, c.tau, 1e-4 * (c.sigma + c.tau)) << c.sigma << " " << c.tau;
        EXPECT_NEAR(second - mean * mean, c.sigma * c.sigma + c.tau * c.tau,
                    1e-4 * (c.sigma * c.sigma + c.tau * c.tau))
            << c.sigma << " " << c.tau;
        EXPECT_EQ(log.str(), "");
    }
}

TEST(ExponentiallyModifiedGaussian, TendsToTheGaussianAsTheTailVanishes) {
    const double sigma = 100.0;
    // tau = sigma / 20: still the erfc branch (exponent 200); tau = sigma /
    // 1000: the Gaussian-limit branch. Both must match a Gaussian centred at
    // tau to within a few tau / sigma of its height.
    for (double tau : {5.0, 0.1}) {
        std::ostringstream log;
        const double peak = gaussian(0.0, 0.0, sigma);
        for (double x : {-300.0, -100.0, 0.0, 50.0, 150.0, 320.0}) {
            EXPECT_NEAR(emg_value(x, sigma, tau, log), gaussian(x, tau, sigma), 0.01 * peak)
                << "tau " << tau << " x " << x;
        }
    }
    std::ostringstream log;
    for (double x : {-250.0, 0.0, 180.0}) {
        EXPECT_NEAR(emg_value(x, sigma, 0.1, log), gaussian(x, 0.1, sigma),
                    1e-6 * gaussian(x, 0.1, sigma));
    }
}

TEST(ExponentiallyModifiedGaussian, TailLiesOnTheLowEnergySide) {
    std::ostringstream log;
    const double sigma = 50.0, tau = 300.0;
    // Far below the peak the density decays as exp(-x / tau), far above it
    // faster than any exponential.
    const double ratio = emg_value(2000.0, sigma, tau, log) / emg_value(1700.0, sigma, tau, log);
    EXPECT_NEAR(ratio, std::exp(-300.0 / tau), 1e-6);
    EXPECT_LT(emg_value(-400.0, sigma, tau, log), 1e-12);
}

TEST(ExponentiallyModifiedGaussian, ZeroTailOrZeroWidthWarnsAndGivesNoCounts) {
    const struct {
        double x, sigma, tau;
        const char* warning;
    } cases[] = {
        {10.0, 100.0, 0.0, " Warning : sigma0 = 0 in EMG function\n"},
        {10.0, 100.0, -5.0, " Warning : sigma0 = 0 in EMG function\n"},
        {10.0, 0.0, 50.0, " Warning : sigma = 0 in EMG function\n"},
        // Zero width far above the peak: the Gaussian-limit branch, where a
        // zero-width Gaussian is simply 0 (no warning, no 0/0).
        {-20000.0, 0.0, 50.0, ""},
    };
    for (const auto& c : cases) {
        std::ostringstream log;
        const double value = emg_value(c.x, c.sigma, c.tau, log);
        EXPECT_EQ(value, 0.0) << c.x << " " << c.sigma << " " << c.tau;
        EXPECT_EQ(log.str(), c.warning);
    }
}

// The weight beyond x is the integral of the density from x on, here by the
// trapezoid rule on [x, x + 12 sigma + 40 tau] (relative error below 1E-7 at
// these steps). Where the closed form holds (within 5 sigma of the tail's
// shifted centre sigma^2 / tau, or beyond) it must match to 1E-6 relative;
// further above, where the Mills-ratio bound stands in, it must lie between
// the exact value and 4 % above it.
TEST(ExponentiallyModifiedGaussian, WeightBeyondIsTheIntegralOfTheRemainingTail) {
    const struct {
        double sigma, tau;
    } shapes[] = {{100.0, 10.0}, {100.0, 50.0}, {100.0, 100.0}, {100.0, 1000.0}, {40.0, 2000.0}};
    for (const auto& c : shapes) {
        std::ostringstream log;
        auto density = [&](double x) { return emg_value(x, c.sigma, c.tau, log); };
        for (double x_over_sigma : {-8.0, -2.0, 0.0, 1.0, 3.0, 5.0, 20.0, 100.0}) {
            const double x = x_over_sigma * c.sigma;
            const double exact = integrate(density, x, x + 12 * c.sigma + 40 * c.tau, 400000);
            if (exact < 1e-14) continue;
            const double value = emg_weight_beyond(x, c.sigma, c.tau);
            const bool closed_form = x - c.sigma * c.sigma / c.tau >= -5.0 * c.sigma;
            if (closed_form) {
                EXPECT_NEAR(value, exact, 1e-6 * exact) << c.sigma << " " << c.tau << " " << x;
            } else {
                EXPECT_GE(value, exact * (1.0 - 1e-6)) << c.sigma << " " << c.tau << " " << x;
                EXPECT_LE(value, exact * 1.04) << c.sigma << " " << c.tau << " " << x;
            }
        }
        // All of the area lies beyond a point far above the peak.
        EXPECT_NEAR(emg_weight_beyond(-40.0 * c.sigma, c.sigma, c.tau), 1.0, 1e-12);
        EXPECT_EQ(log.str(), "");
    }
}

}  // namespace
}  // namespace sintrel
