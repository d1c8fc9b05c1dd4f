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

double mode_stopping_table_top_keV(std::string_view mode_word) {
    const std::string_view trimmed = without_trailing_blanks(mode_word);
    if (trimmed == "RBS") return kRbsTableTop_keV;
    if (trimmed == "MEIS") return kMeisTableTop_keV;
    if (trimmed == "SORIS") return kSorisTableTop_keV;
    if (trimmed == "CAICISS") return kCaicissTableTop_keV;
    throw std::invalid_argument("stopping table: unknown mode word '" + std::string(mode_word) +
                                "'");
}

double stopping_table_top_keV(std::string_view mode_word, double incident_energy_keV) {
    const double mode_top_keV = mode_stopping_table_top_keV(mode_word);
    if (incident_energy_keV > mode_top_keV) return incident_energy_keV * kTableTopMarginAboveBeam;
    return mode_top_keV;
}

StoppingSetup make_stopping_setup(std::string_view model_word, std::string_view mode_word,
                                  double z1, double m1_amu, double cutoff_keV,
                                  double incident_energy_keV, DataFileLocator files,
                                  std::ostream& log) {
    StoppingSetup setup;
    setup.model = stopping_model_from_word(model_word);
    setup.z1 = z1;
    setup.m1_amu = m1_amu;
    setup.cutoff_keV = cutoff_keV;
    setup.table_top_keV = stopping_table_top_keV(mode_word, incident_energy_keV);
    setup.files = std::move(files);
    setup.log = &log;
    return setup;
}

}  // namespace sintrel
