#include "gui/model/mode_presets.h"

#include <optional>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

// Presets write their numbers as "%f" does.
constexpr int kPresetDecimals = 6;

struct ModePreset {
    MeasurementMode mode;
    int z1;
    double z1_mass_u;
    double energy_keV;
    double theta1_deg;
    double theta2_deg;
    double scattering_angle_deg;
    double kev_per_channel;
    double system_resolution_keV;
    double bohr_ratio;
    double lindhard_sharff_ratio;
    double emg_ratio;
    double total_current_uC;
    CrossSectionModel cross_section;
    double solid_angle_msr;
    double detector_diameter_mm;
    double sample_detector_distance_mm;
    double ion_fraction;
    double detection_efficiency;
    FractionModel fraction;
    std::optional<PileupMode> pileup;  // nothing: left as it is
};

constexpr ModePreset kRbsPreset{
    .mode = MeasurementMode::Rbs,
    .z1 = 2,
    .z1_mass_u = 4.002603,
    .energy_keV = 2000.0,
    .theta1_deg = 0.0,
    .theta2_deg = 20.0,
    .scattering_angle_deg = 160.0,
    .kev_per_channel = 2.0,
    .system_resolution_keV = 18.0,
    .bohr_ratio = 1.0,
    .lindhard_sharff_ratio = 1.0,
    .emg_ratio = 1.0,
    .total_current_uC = 10.0,
    .cross_section = CrossSectionModel::Rutherford,
    .solid_angle_msr = 2.0,
    .detector_diameter_mm = 19.544,
    .sample_detector_distance_mm = 176.0,
    .ion_fraction = 1.0,
    .detection_efficiency = 1.0,
    .fraction = FractionModel::Fixed,
    .pileup = PileupMode::NoPileup,
};

constexpr ModePreset kMeisPreset{
    .mode = MeasurementMode::Meis,
    .z1 = 1,
    .z1_mass_u = 1.007825,
    .energy_keV = 100.0,
    .theta1_deg = 0.0,
    .theta2_deg = 54.74,
    .scattering_angle_deg = 125.26,
    .kev_per_channel = 0.01,
    .system_resolution_keV = 13.0,
    .bohr_ratio = 0.5,
    .lindhard_sharff_ratio = 1.0,
    .emg_ratio = 1.0,
    .total_current_uC = 10.0,
    .cross_section = CrossSectionModel::Screened,
    .solid_angle_msr = 0.28,
    .detector_diameter_mm = 19.544,
    .sample_detector_distance_mm = 176.0,
    .ion_fraction = 0.7,
    .detection_efficiency = 0.5,
    .fraction = FractionModel::EnergyDependent,
    .pileup = std::nullopt,
};

void Apply(const ModePreset& preset, MainParameters& parameters) {
    auto set = [&parameters](MainEdit edit, double value) {
        parameters.Text(edit) = FormatFixed(value, kPresetDecimals);
    };
    parameters.mode = preset.mode;
    parameters.Text(MainEdit::Z1Number) = FormatInteger(preset.z1);
    set(MainEdit::Z1Mass, preset.z1_mass_u);
    set(MainEdit::Energy, preset.energy_keV);
    set(MainEdit::Theta1, preset.theta1_deg);
    set(MainEdit::Theta2, preset.theta2_deg);
    set(MainEdit::ScatteringAngle, preset.scattering_angle_deg);
    set(MainEdit::KeVPerChannel, preset.kev_per_channel);
    set(MainEdit::SystemResolution, preset.system_resolution_keV);
    parameters.straggling = StragglingModel::LindhardScharff;
    parameters.stopping_power = StoppingPowerTable::Srim2011;
    set(MainEdit::BohrRatio, preset.bohr_ratio);
    set(MainEdit::LindhardSharffRatio, preset.lindhard_sharff_ratio);
    parameters.shape = PeakShape::Gaussian;
    set(MainEdit::EmgRatio, preset.emg_ratio);
    set(MainEdit::TotalCurrent, preset.total_current_uC);
    parameters.cross_section = preset.cross_section;
    set(MainEdit::SolidAngle, preset.solid_angle_msr);
    set(MainEdit::DetectorDiameter, preset.detector_diameter_mm);
    set(MainEdit::LengthSample2Detector, preset.sample_detector_distance_mm);
    parameters.solid_angle_mode = SolidAngleMode::OnePoint;
    set(MainEdit::EditFraction, preset.ion_fraction);
    set(MainEdit::DetecEfficiency, preset.detection_efficiency);
    parameters.fraction = preset.fraction;
    if (preset.pileup) parameters.pileup = *preset.pileup;
}

}  // namespace

void ModeDefaultRBS(MainParameters& parameters) {
    Apply(kRbsPreset, parameters);
}

void ModeDefaultMEIS(MainParameters& parameters) {
    Apply(kMeisPreset, parameters);
}

}  // namespace korvane
