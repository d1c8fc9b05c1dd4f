/*
 * Loads the ICRU-49 coefficient table and evaluates the proton and helium electronic-stopping
 * fits. Each fit joins a low-energy and a high-energy form as 1/S = 1/S_low + 1/S_high. Below a
 * fixed energy limit, the value at the limit is scaled by the square root of the energy ratio.
 */
#include "tools/datagen/icru49_fits.h"

#include <cmath>
#include <stdexcept>

#include "engine/units_and_constants.h"
#include "tools/datagen/numeric_table.h"
#include "tools/datagen/ziegler77_files.h"

namespace sintrel::datagen {

namespace {

constexpr double kProtonLowLimitKeVPerAmu = 10.0;
constexpr double kCarbonProtonLowLimitKeVPerAmu = 40.0;
constexpr double kProtonLowEnergyExponent = 0.45;
constexpr double kHeliumLowLimitKeV = 1.0;

// Equals 1/(1/low + 1/high), so the smaller term dominates: the low form at low T and the high
// form at high T.
double parallel(double low, double high) {
    return low * high / (low + high);
}

}  // namespace

std::map<int, Icru49Coefficients> load_icru49_coefficients(const std::filesystem::path& path) {
    std::map<int, Icru49Coefficients> coefficients;
    for (const NumericRow& r : read_numeric_rows(path, 6)) {
        // A repeated Z2 overwrites the earlier row. Only the count of distinct Z2 values is
        // checked against 92.
        coefficients[static_cast<int>(r[0])] = {r[1], r[2], r[3], r[4], r[5]};
    }
    if (coefficients.size() != 92)
        throw std::runtime_error(path.string() + ": expected Z2 = 1..92");
    return coefficients;
}

double icru49_proton_stopping(const Icru49Coefficients& a, int z2, double e_kev) {
    const double limit = z2 == 6 ? kCarbonProtonLowLimitKeVPerAmu : kProtonLowLimitKeVPerAmu;
    // Example: a 5 keV proton gives T of about 4.96 keV/amu, below 10. The fit is then taken at T
    // = 10 and scaled by sqrt(0.496), about 0.704.
    double t = e_kev / kProtonMass_amu;
    double velocity_scale = 1.0;
    if (t < limit) {
        velocity_scale = std::sqrt(t / limit);
        t = limit;
    }
    // Indices are zero-based, so a[1] is A2 and a[2..4] are A3..A5.
    const double low = a[1] * std::pow(t, kProtonLowEnergyExponent);
    const double high = (a[2] / t) * std::log(1.0 + a[3] / t + a[4] * t);
    return velocity_scale * parallel(low, high);
}

double icru49_helium_stopping(const Icru49Coefficients& a, double e_kev) {
    double velocity_scale = 1.0;
    if (e_kev < kHeliumLowLimitKeV) {
        velocity_scale = std::sqrt(e_kev / kHeliumLowLimitKeV);
        e_kev = kHeliumLowLimitKeV;
    }
    const double t_mev = e_kev / kKevPerMev;
    // The low term takes E in keV, while the high term uses T in MeV.
    const double low = a[0] * std::pow(e_kev, a[1]);
    const double high = (a[2] / t_mev) * std::log(1.0 + a[3] / t_mev + a[4] * t_mev);
    return velocity_scale * parallel(low, high);
}

}  // namespace sintrel::datagen
