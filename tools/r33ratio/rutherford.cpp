#include "tools/r33ratio/rutherford.h"

#include <cmath>
#include <numbers>

namespace sintrel::r33ratio {

namespace {

constexpr double kCoulombEvCm = 1.439968e-7;  // e^2 in eV cm
constexpr double kMillibarnPerCm2 = 1e27;
constexpr double kEvPerKeV = 1000.0;

}  // namespace

double rutherford_lab_mb_per_sr(int z1, double m1_u, int z2, double m2_u, double e_kev,
                                double theta_deg) {
    const double theta = theta_deg * std::numbers::pi / 180.0;
    const double x = m1_u / m2_u * std::sin(theta);
    const double root = 1.0 - x * x;
    if (root <= 0.0) return 0.0;
    const double distance_cm = kCoulombEvCm * z1 * z2 / (2.0 * e_kev * kEvPerKeV);
    const double sqrt_root = std::sqrt(root);
    const double angular =
        std::pow(std::cos(theta) + sqrt_root, 2) / (sqrt_root * std::pow(std::sin(theta), 4));
    return distance_cm * distance_cm * angular * kMillibarnPerCm2;
}

}  // namespace sintrel::r33ratio
