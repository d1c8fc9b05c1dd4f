#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The beam, geometry and detector parameters of one simulation as the main
// window shows them: the texts of its edits and the states of its choices.
// Texts are kept exactly as typed and parsed only when a value is used.
namespace korvane {

// The main window's one-line text fields.
enum class MainEdit : std::size_t {
    Z1Number,               // atomic number of the ion
    Z1Mass,                 // ion mass, u
    Energy,                 // incident energy, keV
    Theta1,                 // incidence angle from the surface normal, deg
    Theta2,                 // exit angle from the surface normal, deg
    ScatteringAngle,        // deg; derived from the two angles
    KeVPerChannel,          // keV per channel
    OffsetChannel,          // channel offset of experimental channel data
    SystemResolution,       // RBS detector resolution, keV FWHM
    MeisResolution,         // MEIS relative resolution dE/E
    BohrRatio,              // straggling / Bohr straggling
    LindhardSharffRatio,    // Lindhard-Scharff scaling factor
    EmgRatio,               // shape factor of the exponentially modified Gaussian
    TotalCurrent,           // dose, uC
    SolidAngle,             // detector solid angle, msr
    LengthSample2Detector,  // sample-detector distance, mm
    DetectorDiameter,       // mm
    EditFraction,           // fixed ion fraction
    DetecEfficiency,        // detection efficiency
    PileupFraction,         // pile-up strength, arbitrary units
    Note,                   // free text stored with the settings
};
inline constexpr std::size_t kMainEditCount = static_cast<std::size_t>(MainEdit::Note) + 1;

// Each radio group's items, numbered as the settings file stores them.
enum class MeasurementMode { Rbs = 0, Meis = 1 };
enum class Particle { Proton, Helium };
enum class StragglingModel { BohrRatio, LindhardScharff };
enum class StoppingPowerTable { Zig77, Zig85, Mrs, Srim2k, Srim2011 };
enum class PeakShape { Gaussian, Emg };
enum class CrossSectionModel { Rutherford = 0, Screened = 1 };
enum class SolidAngleMode { OnePoint = 0, ElevenPoints = 1 };
enum class FractionModel { Fixed = 0, EnergyDependent = 1, ChargeExchange = 2 };
enum class PileupMode { Pileup = 0, NoPileup = 1 };
// How the engine's energy-loss passes take a step: with the stopping at the
// step's entrance, by fourth-order Runge-Kutta ("RK4"), or by the
// fourth-order Taylor series about the entrance ("TAYLOR4"), as accurate as
// Runge-Kutta for about the cost of entrance steps.
enum class EnergyLossSteps { StartEnergy = 0, RungeKutta = 1, Taylor = 2 };

struct MainParameters {
    std::array<std::string, kMainEditCount> texts;
    MeasurementMode mode = MeasurementMode::Meis;
    Particle particle = Particle::Proton;
    StragglingModel straggling = StragglingModel::LindhardScharff;
    StoppingPowerTable stopping_power = StoppingPowerTable::Zig85;
    PeakShape shape = PeakShape::Gaussian;
    CrossSectionModel cross_section = CrossSectionModel::Screened;
    SolidAngleMode solid_angle_mode = SolidAngleMode::OnePoint;
    FractionModel fraction = FractionModel::EnergyDependent;
    PileupMode pileup = PileupMode::NoPileup;
    // The engine's energy-loss choices: the steps of the energy-loss passes,
    // and an energy spread carried along a path scaled by the stopping at
    // its end over that at its start ("STRPROP"). A new document takes
    // Taylor steps and propagation; a settings file without them takes
    // start-energy steps and no propagation, so that it gives the results it
    // always did.
    EnergyLossSteps energy_loss_steps = EnergyLossSteps::Taylor;
    bool straggling_propagation = true;

    const std::string& Text(MainEdit edit) const { return texts[static_cast<std::size_t>(edit)]; }
    std::string& Text(MainEdit edit) { return texts[static_cast<std::size_t>(edit)]; }

    // Which edits take input: the resolution of the active mode, and the
    // detector lengths only when the engine integrates over the detector.
    bool SystemResolutionEnabled() const { return mode == MeasurementMode::Rbs; }
    bool MeisResolutionEnabled() const { return mode == MeasurementMode::Meis; }
    bool DetectorLengthsEnabled() const { return solid_angle_mode == SolidAngleMode::ElevenPoints; }
    bool SolidAngleEnabled() const { return solid_angle_mode == SolidAngleMode::OnePoint; }

    friend bool operator==(const MainParameters&, const MainParameters&) = default;
};

// The window's design values, in force until a settings file or a mode
// preset replaces them.
MainParameters InitialMainParameters();

// Number of items of each radio group, for reading item indices.
inline constexpr int kMeasurementModeCount = 2;
inline constexpr int kCrossSectionModelCount = 2;
inline constexpr int kSolidAngleModeCount = 2;
inline constexpr int kFractionModelCount = 3;
inline constexpr int kPileupModeCount = 2;

// Ion identity written by the particle buttons.
inline constexpr std::string_view kProtonZ1 = "1";
inline constexpr std::string_view kProtonMass_u = "1.007825";
inline constexpr std::string_view kHeliumZ1 = "2";
inline constexpr std::string_view kHeliumMass_u = "4.002603";

}  // namespace korvane
