#include "gui/model/slab_stopping.h"

#include <cmath>

namespace korvane {
namespace {

struct StoppingCoefficients {
    double a;  // low-energy branch A·E^p
    double p;
    double b;  // high-energy branch (B/E)·ln(1 + C/E + G·E)
    double c;
    double g;
};

constexpr int kHydrogenZ = 1;

constexpr StoppingCoefficients kHydrogen{1.07337797149215, 0.43105721813249, 1008.97444597237,
                                         655.43200468623, 0.0138141612401787};
constexpr StoppingCoefficients kHelium{0.773687294534251, 0.534818153173983, 15001.0486407179,
                                       3396.1731461714, 0.00510007178375269};

}  // namespace

double StoppingEstimate(int z1, int z2, double energy_keV) {
    const StoppingCoefficients& k = z1 == kHydrogenZ ? kHydrogen : kHelium;
    const double low = k.a * std::pow(energy_keV, k.p);
    const double high = (k.b / energy_keV) * std::log(1.0 + k.c / energy_keV + k.g * energy_keV);
    return std::sqrt(static_cast<double>(z2)) * low * high / (low + high);
}

}  // namespace korvane
