#include "gui/results/mouse_readout.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/physics/kinematics.h"
#include "engine/units_and_constants.h"
#include "gui/model/element_table.h"
#include "gui/model/number_text.h"
#include "gui/model/target_number_text.h"
#include "gui/results/readout_physics.h"

namespace korvane {
namespace {

using sintrel::kAtomsCm2Per1e15AtomsCm2;
using sintrel::kCoulombPerMicrocoulomb;
using sintrel::kElementaryCharge_C;
using sintrel::kSquareCentimetresPerBarn;
using sintrel::kSteradiansPerMillisteradian;

constexpr double kLowestEnergy_keV = 1.0;
constexpr double kHighestEnergyOverBeam = 1.1;
constexpr int kReadoutDecimals = 3;

// "%10.5e" without the process locale.
std::string Scientific(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::scientific, 5);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : "nan";
    constexpr std::size_t kWidth = 10;
    if (text.size() < kWidth) text.insert(0, kWidth - text.size(), ' ');
    return text;
}

double Number(const MainParameters& parameters, MainEdit edit) {
    return ParseReal(parameters.Text(edit));
}

// Whether every value the expected yield needs is a number.
bool YieldValuesAreNumbers(const MainParameters& parameters) {
    constexpr std::array kNeeded{MainEdit::Energy,     MainEdit::ScatteringAngle,
                                 MainEdit::Theta1,     MainEdit::Z1Mass,
                                 MainEdit::Z1Number,   MainEdit::TotalCurrent,
                                 MainEdit::SolidAngle, MainEdit::DetecEfficiency};
    for (MainEdit edit : kNeeded) {
        if (!ReadNumber(parameters.Text(edit))) return false;
    }
    return parameters.fraction != FractionModel::Fixed ||
           ReadNumber(parameters.Text(MainEdit::EditFraction)).has_value();
}

}  // namespace

double YieldPer1e15Atoms(const MainParameters& parameters, int z2, double m2_u, double energy_keV) {
    const double beam_energy_keV = Number(parameters, MainEdit::Energy);
    const double theta_rad = DegreesToRadians(Number(parameters, MainEdit::ScatteringAngle));
    const double theta1_rad = DegreesToRadians(Number(parameters, MainEdit::Theta1));
    const double m1_u = Number(parameters, MainEdit::Z1Mass);
    const double z1 = Number(parameters, MainEdit::Z1Number);
    const double ions =
        Number(parameters, MainEdit::TotalCurrent) * kCoulombPerMicrocoulomb / kElementaryCharge_C;
    const double sigma_barn =
        parameters.cross_section == CrossSectionModel::Rutherford
            ? RutherfordLab(z1, z2, theta_rad, m1_u, m2_u, beam_energy_keV)
            : ScreenedRutherford(z1, z2, theta_rad, m1_u, m2_u, beam_energy_keV);
    const double solid_angle_sr =
        Number(parameters, MainEdit::SolidAngle) * kSteradiansPerMillisteradian;
    const double ion_fraction = parameters.fraction == FractionModel::Fixed
                                    ? Number(parameters, MainEdit::EditFraction)
                                    : IonFraction(z1, m1_u, energy_keV);
    const double efficiency = Number(parameters, MainEdit::DetecEfficiency);
    return ions * sigma_barn * kSquareCentimetresPerBarn * solid_angle_sr * ion_fraction *
           efficiency * kAtomsCm2Per1e15AtomsCm2 / std::cos(theta1_rad);
}

std::string YieldText(const SpectrumValues& values) {
    std::string text;
    if (values.simulated) text = FormatFixed(*values.simulated, kReadoutDecimals) + " (sim.)";
    if (values.measured) {
        if (!text.empty()) text += ", ";
        text += FormatFixed(*values.measured, kReadoutDecimals) + " (exp.)";
    }
    return text.empty() ? std::string("-") : text;
}

std::optional<ReadOutLabels> MouseReadOut(double energy_keV, const SpectrumValues& values,
                                          const MainParameters& parameters) {
    const std::optional<double> beam_energy_keV = ReadNumber(parameters.Text(MainEdit::Energy));
    if (!beam_energy_keV) return std::nullopt;
    if (!(energy_keV > kLowestEnergy_keV &&
          energy_keV < kHighestEnergyOverBeam * *beam_energy_keV)) {
        return std::nullopt;
    }
    ReadOutLabels labels;
    labels.energy = FormatFixed(energy_keV, kReadoutDecimals);
    labels.yield = YieldText(values);

    const std::optional<double> theta_deg = ReadNumber(parameters.Text(MainEdit::ScatteringAngle));
    const std::optional<double> m1_u = ReadNumber(parameters.Text(MainEdit::Z1Mass));
    if (!theta_deg || !m1_u) return labels;
    // The target mass whose kinematic factor is energy / beam energy.
    const std::optional<double> m2_u = sintrel::target_mass_amu_from_kinematic_factor(
        *m1_u, energy_keV / *beam_energy_keV, DegreesToRadians(*theta_deg));
    if (!m2_u) return labels;
    labels.mass = FormatFixed(*m2_u, kReadoutDecimals);
    const int z2 = MassToZ(*m2_u);
    const std::string symbol = ZToSymbol(z2);
    labels.element = IsotopesNearMass(*m2_u) + symbol;
    // While a value of the main window is not a number the label keeps its text.
    if (YieldValuesAreNumbers(parameters)) {
        const double value = YieldPer1e15Atoms(parameters, z2, ZToMass(z2), energy_keV);
        labels.pseudo_sigma = Scientific(value) + " (" + symbol + ")";
    }
    return labels;
}

}  // namespace korvane
