#include "gui/run/engine_keywords.h"

namespace korvane {
namespace {

const char* ModeKeywords(MeasurementMode mode) {
    return mode == MeasurementMode::Rbs ? "RBS,SURFACE,LLSON" : "MEIS,HALF,LLSON";
}

const char* CrossSectionKeyword(CrossSectionModel model) {
    return model == CrossSectionModel::Rutherford ? ",COULOMB" : ",LEE";
}

const char* FractionKeyword(FractionModel model) {
    switch (model) {
        case FractionModel::Fixed:
            return ",FFIX";
        case FractionModel::EnergyDependent:
            return ",FENG";
        case FractionModel::ChargeExchange:
            return ",EXCON";
    }
    return "";
}

const char* StoppingKeyword(StoppingPowerTable table) {
    switch (table) {
        case StoppingPowerTable::Zig77:
            return ",ZIG77";
        case StoppingPowerTable::Zig85:
            return ",ZIG85";
        case StoppingPowerTable::Mrs:
            return ",MRS";
        case StoppingPowerTable::Srim2k:
            return ",SRIM2K";
        case StoppingPowerTable::Srim2011:
            return ",SRIM2011";
    }
    return "";
}

const char* ShapeKeyword(PeakShape shape) {
    return shape == PeakShape::Emg ? ",EMG" : ",AGAUS";
}

}  // namespace

std::string EngineKeywords(const MainParameters& parameters) {
    std::string line = ModeKeywords(parameters.mode);
    line += CrossSectionKeyword(parameters.cross_section);
    line += FractionKeyword(parameters.fraction);
    line += StoppingKeyword(parameters.stopping_power);
    line += ShapeKeyword(parameters.shape);
    if (parameters.solid_angle_mode == SolidAngleMode::ElevenPoints) line += ",LSLDANG";
    if (parameters.pileup == PileupMode::Pileup) line += ",PILON";
    // Last, and only when chosen: an input without them is the input of
    // before these choices, byte for byte.
    if (parameters.energy_loss_steps == EnergyLossSteps::RungeKutta) line += ",RK4";
    if (parameters.energy_loss_steps == EnergyLossSteps::Taylor) line += ",TAYLOR4";
    if (parameters.straggling_propagation) line += ",STRPROP";
    return line;
}

}  // namespace korvane
