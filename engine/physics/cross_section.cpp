#include "engine/physics/cross_section.h"

#include <cmath>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/kinematics.h"
#include "engine/physics/oxygen_alpha.h"
#include "engine/physics/screened_cross_section.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

// The nuclear (non-Rutherford) cases and where they apply. The projectile
// must be the ion the data describe (within the same 0.1 amu as the target).
constexpr double kIsotopeMassTolerance_amu = 0.1;

constexpr double kOxygen16Mass_amu = 16.0;
constexpr double kOxygenAlphaThreshold_eV = 2000000.0;

constexpr double kSilicon28Mass_amu = 27.976;
constexpr double kSiliconProtonAngle_rad = 2.6179938779908336;  // 150 degrees
constexpr double kSiliconProtonAngleTolerance_rad = 0.01;
constexpr double kSiliconProtonLowest_eV = 1000000.0;
constexpr double kSiliconProtonHighest_eV = 2992000.0;

// Andersen's screening energy scale, 48.73 eV per unit Z1 Z2 sqrt(Z1^(2/3) + Z2^(2/3)).
constexpr double kLeeScreeningEnergy_eV = 48.73;

bool near(double value, double target, double tolerance) {
    return std::fabs(value - target) <= tolerance;
}

bool is_alpha_on_oxygen16(double z1, double z2, double m1_amu, double m2_amu) {
    return z1 == 2.0 && z2 == 8.0 &&
           near(m1_amu, kHelium4AtomMass_amu, kIsotopeMassTolerance_amu) &&
           near(m2_amu, kOxygen16Mass_amu, kIsotopeMassTolerance_amu);
}

bool is_proton_on_silicon28(double z1, double z2, double m1_amu, double m2_amu) {
    return z1 == 1.0 && z2 == 14.0 &&
           near(m1_amu, kHydrogen1AtomMass_amu, kIsotopeMassTolerance_amu) &&
           near(m2_amu, kSilicon28Mass_amu, kIsotopeMassTolerance_amu);
}

// Rutherford, or the nuclear value where one of the two tabulated reactions
// applies.
double rutherford_or_nuclear(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                             double theta_rad, const TableLookup& tables) {
    if (is_alpha_on_oxygen16(z1, z2, m1_amu, m2_amu) && energy_eV > kOxygenAlphaThreshold_eV) {
        return oxygen_alpha_cross_section(energy_eV, theta_rad);
    }
    const double rutherford = rutherford_lab(z1, z2, m1_amu, m2_amu, energy_eV, theta_rad);
    if (is_proton_on_silicon28(z1, z2, m1_amu, m2_amu) &&
        near(theta_rad, kSiliconProtonAngle_rad, kSiliconProtonAngleTolerance_rad) &&
        energy_eV >= kSiliconProtonLowest_eV && energy_eV <= kSiliconProtonHighest_eV) {
        // A ratio of 0 means the table has no value at this energy; the
        // Rutherford value then stands rather than a zero yield.
        const double ratio = silicon_proton_ratio(energy_eV / kEvPerKev, tables);
        if (ratio > 0.0) return ratio * rutherford;
    }
    return rutherford;
}

[[noreturn]] void reject(const std::string& what) {
    throw EngineStop({"Cross section: " + what});
}

void check_arguments(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                     double theta_rad) {
    if (!(z1 > 0.0) || !(z2 > 0.0) || !std::isfinite(z1) || !std::isfinite(z2)) {
        reject("atomic numbers must be positive (Z1 = " + std::to_string(z1) +
               ", Z2 = " + std::to_string(z2) + ")");
    }
    if (!(m1_amu > 0.0) || !(m2_amu > 0.0) || !std::isfinite(m1_amu) || !std::isfinite(m2_amu)) {
        reject("masses must be positive (M1 = " + std::to_string(m1_amu) +
               " amu, M2 = " + std::to_string(m2_amu) + " amu)");
    }
    if (!(energy_eV > 0.0) || !std::isfinite(energy_eV)) {
        reject("ion energy must be positive (" + std::to_string(energy_eV) + " eV)");
    }
    if (!std::isfinite(theta_rad) || !(equivalent_scattering_angle(theta_rad) > 0.0)) {
        reject("scattering angle must not be 0 (" + std::to_string(theta_rad) + " rad)");
    }
}

}  // namespace

std::optional<CrossSectionModel> cross_section_model_from_word(std::string_view word) {
    const std::size_t end = word.find_last_not_of(' ');
    word = end == std::string_view::npos ? std::string_view{} : word.substr(0, end + 1);
    if (word == "COULOMB") return CrossSectionModel::Coulomb;
    if (word == "LEE") return CrossSectionModel::Lee;
    if (word == "ZBL") return CrossSectionModel::Zbl;
    return std::nullopt;
}

double rutherford_lab(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                      double scattering_angle_rad) {
    if (backward_scattering_impossible(m1_amu, m2_amu, scattering_angle_rad)) return 0.0;
    const double sin_theta = std::sin(scattering_angle_rad);
    const double cos_theta = std::cos(scattering_angle_rad);
    const double x = m1_amu / m2_amu * sin_theta;
    const double one_minus_x2 = 1.0 - x * x;
    if (one_minus_x2 <= 0.0) return 0.0;
    const double root = std::sqrt(one_minus_x2);
    const double distance = kElementaryChargeSquared_eV_cm * z1 * z2 / (2.0 * energy_eV);  // cm

    // (cos theta + root)^2 / sin^4 theta. Beyond 90 degrees the sum cancels;
    // there it equals (1 - (M1/M2)^2)^2 / (root - cos theta)^2 (multiply out
    // cos^2 theta - root^2 = -(1 - (M1/M2)^2) sin^2 theta), which keeps full
    // precision up to and at 180 degrees.
    double angular;
    if (cos_theta >= 0.0) {
        angular = std::pow(cos_theta + root, 2) / std::pow(sin_theta, 4);
    } else {
        const double mass_ratio = m1_amu / m2_amu;
        angular = std::pow(1.0 - mass_ratio * mass_ratio, 2) / std::pow(root - cos_theta, 2);
    }
    return distance * distance * angular / root * kBarnPerSquareCentimetre;
}

double lee_screening_factor(double z1, double z2, double m1_amu, double m2_amu, double energy_eV) {
    const double v1_eV = kLeeScreeningEnergy_eV * z1 * z2 *
                         std::sqrt(std::pow(z1, 2.0 / 3.0) + std::pow(z2, 2.0 / 3.0));
    return 1.0 / (1.0 + v1_eV / centre_of_mass_energy(m1_amu, m2_amu, energy_eV));
}

double cross_section(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                     double scattering_angle_rad, CrossSectionModel model,
                     const TableLookup& tables) {
    check_arguments(z1, z2, m1_amu, m2_amu, energy_eV, scattering_angle_rad);
    const double theta = equivalent_scattering_angle(scattering_angle_rad);
    switch (model) {
        case CrossSectionModel::Coulomb:
            return rutherford_or_nuclear(z1, z2, m1_amu, m2_amu, energy_eV, theta, tables);
        case CrossSectionModel::Lee:
            return rutherford_or_nuclear(z1, z2, m1_amu, m2_amu, energy_eV, theta, tables) *
                   lee_screening_factor(z1, z2, m1_amu, m2_amu, energy_eV);
        case CrossSectionModel::Zbl:
            return screened_cross_section(z1, z2, m1_amu, m2_amu, energy_eV, theta);
    }
    reject("unknown cross-section model");
}

double model_cross_section(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                           double scattering_angle_rad, CrossSectionModel model) {
    check_arguments(z1, z2, m1_amu, m2_amu, energy_eV, scattering_angle_rad);
    const double theta = equivalent_scattering_angle(scattering_angle_rad);
    switch (model) {
        case CrossSectionModel::Coulomb:
            return rutherford_lab(z1, z2, m1_amu, m2_amu, energy_eV, theta);
        case CrossSectionModel::Lee:
            return rutherford_lab(z1, z2, m1_amu, m2_amu, energy_eV, theta) *
                   lee_screening_factor(z1, z2, m1_amu, m2_amu, energy_eV);
        case CrossSectionModel::Zbl:
            return screened_cross_section(z1, z2, m1_amu, m2_amu, energy_eV, theta);
    }
    reject("unknown cross-section model");
}

}  // namespace sintrel
