#include "engine/physics/stopping_setup.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace sintrel {

namespace {

// Top of the stopping table per mode, keV.
constexpr double kRbsTableTop_keV = 3500.0;
constexpr double kMeisTableTop_keV = 420.0;
constexpr double kSorisTableTop_keV = 300.0;
constexpr double kCaicissTableTop_keV = 5.0;

std::string_view without_trailing_blanks(std::string_view word) {
    const std::size_t last = word.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : word.substr(0, last + 1);
}

}  // namespace

StoppingModel stopping_model_from_word(std::string_view word) {
    const std::string_view trimmed = without_trailing_blanks(word);
    if (trimmed == "ZIG77") return StoppingModel::Zig77;
    if (trimmed == "MRS") return StoppingModel::Mrs;
    if (trimmed == "SRIM2K") return StoppingModel::Srim2000;
    if (trimmed == "SRIM2011") return StoppingModel::Srim2011;
    return StoppingModel::Zig85;
}

std::string_view stopping_model_word(StoppingModel model) {
    switch (model) {
        case StoppingModel::Zig77:
            return "ZIG77";
        case StoppingModel::Zig85:
            return "ZIG85";
        case StoppingModel::Mrs:
            return "MRS";
        case StoppingModel::Srim2000:
            return "SRIM2K";
        case StoppingModel::Srim2011:
            return "SRIM2011";
    }
    throw std::invalid_argument("unknown stopping model");
}

double mode_stopping_table_top_keV(SpectrometerMode mode) {
    switch (mode) {
        case SpectrometerMode::Rbs:
            return kRbsTableTop_keV;
        case SpectrometerMode::Meis:
            return kMeisTableTop_keV;
        case SpectrometerMode::Soris:
            return kSorisTableTop_keV;
        case SpectrometerMode::Caiciss:
            return kCaicissTableTop_keV;
    }
    throw std::invalid_argument("stopping table: unknown spectrometer mode");
}

double stopping_table_top_keV(SpectrometerMode mode, double incident_energy_keV) {
    const double mode_top_keV = mode_stopping_table_top_keV(mode);
    if (incident_energy_keV > mode_top_keV) return incident_energy_keV * kTableTopMarginAboveBeam;
    return mode_top_keV;
}

StoppingSetup make_stopping_setup(StoppingModel model, SpectrometerMode mode, double z1,
                                  double m1_amu, double cutoff_keV, double incident_energy_keV,
                                  DataFileLocator files, std::ostream& log) {
    StoppingSetup setup;
    setup.model = model;
    setup.z1 = z1;
    setup.m1_amu = m1_amu;
    setup.cutoff_keV = cutoff_keV;
    setup.table_top_keV = stopping_table_top_keV(mode, incident_energy_keV);
    setup.files = std::move(files);
    setup.log = &log;
    return setup;
}

}  // namespace sintrel
