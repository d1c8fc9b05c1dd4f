#include "engine/run_options.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/engine_limits.h"

namespace sintrel {

namespace {

constexpr std::size_t kOptionFieldWidth = kOptionWordLength;

// One keyword of the keyword line and the choice it makes. "ALL", "PILOFF"
// and the other choices shown only in the summary are not keywords: they
// are the defaults and cannot be asked for. "LLSOFF" is the one exception,
// so that layer-by-layer output can be switched off.
struct Keyword {
    std::string_view word;
    void (*choose)(KeywordChoices&);
};

constexpr std::array kKeywords{
    Keyword{"MEIS", [](KeywordChoices& c) { c.mode = SpectrometerMode::Meis; }},
    Keyword{"RBS", [](KeywordChoices& c) { c.mode = SpectrometerMode::Rbs; }},
    Keyword{"SORIS", [](KeywordChoices& c) { c.mode = SpectrometerMode::Soris; }},
    Keyword{"CAICISS", [](KeywordChoices& c) { c.mode = SpectrometerMode::Caiciss; }},
    Keyword{"MEAN", [](KeywordChoices& c) { c.calculation = CalculationMode::mean; }},
    Keyword{"EXACT", [](KeywordChoices& c) { c.calculation = CalculationMode::exact; }},
    Keyword{"AVEMASS", [](KeywordChoices& c) { c.isotopes = IsotopeTreatment::average_mass; }},
    Keyword{"LLSON", [](KeywordChoices& c) { c.layer_by_layer = true; }},
    Keyword{"LLSOFF", [](KeywordChoices& c) { c.layer_by_layer = false; }},
    Keyword{"ZIG77", [](KeywordChoices& c) { c.stopping = StoppingModel::Zig77; }},
    Keyword{"ZIG85", [](KeywordChoices& c) { c.stopping = StoppingModel::Zig85; }},
    Keyword{"MRS", [](KeywordChoices& c) { c.stopping = StoppingModel::Mrs; }},
    Keyword{"SRIM2K", [](KeywordChoices& c) { c.stopping = StoppingModel::Srim2000; }},
    Keyword{"SRIM2011", [](KeywordChoices& c) { c.stopping = StoppingModel::Srim2011; }},
    Keyword{"COULOMB", [](KeywordChoices& c) { c.cross_section = CrossSectionModel::Coulomb; }},
    Keyword{"ZBL", [](KeywordChoices& c) { c.cross_section = CrossSectionModel::Zbl; }},
    Keyword{"LEE", [](KeywordChoices& c) { c.cross_section = CrossSectionModel::Lee; }},
    Keyword{"HALF", [](KeywordChoices& c) { c.emergent_energy = EmergentEnergy::half; }},
    Keyword{"SURFACE", [](KeywordChoices& c) { c.emergent_energy = EmergentEnergy::surface; }},
    Keyword{"EXCON", [](KeywordChoices& c) { c.charge = ChargeTreatment::ChargeExchange; }},
    Keyword{"EXCOFF", [](KeywordChoices& c) { c.charge = ChargeTreatment::AllCharged; }},
    Keyword{"FFIX", [](KeywordChoices& c) { c.charge = ChargeTreatment::FixedFraction; }},
    Keyword{"FENG", [](KeywordChoices& c) { c.charge = ChargeTreatment::EnergyDependent; }},
    Keyword{"AGAUS", [](KeywordChoices& c) { c.peak_shape = PeakShape::AsymmetricGaussian; }},
    Keyword{"EMG",
            [](KeywordChoices& c) { c.peak_shape = PeakShape::ExponentiallyModifiedGaussian; }},
    Keyword{"LSLDANG", [](KeywordChoices& c) { c.solid_angle = SolidAngleTreatment::LargeDisc; }},
    Keyword{"ONESLD", [](KeywordChoices& c) { c.solid_angle = SolidAngleTreatment::SinglePoint; }},
    Keyword{"PILON", [](KeywordChoices& c) { c.pileup = true; }},
    Keyword{"RK4", [](KeywordChoices& c) { c.stepping = EnergyLossStepping::runge_kutta; }},
    Keyword{"TAYLOR4", [](KeywordChoices& c) { c.stepping = EnergyLossStepping::taylor; }},
    Keyword{"STRPROP", [](KeywordChoices& c) { c.straggling_propagation = true; }},
};

// Defaults of the options the keyword line leaves open, per mode.
struct ModeDefaults {
    EmergentEnergy emergent_energy;
    CrossSectionModel cross_section;
    ChargeTreatment charge;
};

ModeDefaults mode_defaults(SpectrometerMode mode) {
    switch (mode) {
        case SpectrometerMode::Rbs:
            return {EmergentEnergy::surface, CrossSectionModel::Coulomb,
                    ChargeTreatment::AllCharged};
        case SpectrometerMode::Meis:
            return {EmergentEnergy::half, CrossSectionModel::Lee, ChargeTreatment::EnergyDependent};
        case SpectrometerMode::Soris:
            return {EmergentEnergy::half, CrossSectionModel::Lee, ChargeTreatment::ChargeExchange};
        case SpectrometerMode::Caiciss:
            return {EmergentEnergy::half, CrossSectionModel::Zbl, ChargeTreatment::AllCharged};
    }
    throw std::logic_error("unknown spectrometer mode");
}

}  // namespace

KeywordChoices read_keyword_words(const std::vector<std::string>& words) {
    KeywordChoices choices;
    for (const std::string& word : words) {
        for (const Keyword& keyword : kKeywords) {
            if (word == keyword.word) keyword.choose(choices);
        }
    }
    return choices;
}

RunOptions resolve_run_options(const KeywordChoices& choices) {
    RunOptions options;
    options.mode = choices.mode.value_or(SpectrometerMode::Meis);
    const ModeDefaults defaults = mode_defaults(options.mode);
    options.calculation = choices.calculation.value_or(CalculationMode::mean);
    options.isotopes = choices.isotopes.value_or(IsotopeTreatment::all);
    options.stopping = choices.stopping.value_or(StoppingModel::Zig85);
    options.emergent_energy = choices.emergent_energy.value_or(defaults.emergent_energy);
    options.cross_section = choices.cross_section.value_or(defaults.cross_section);
    options.charge = choices.charge.value_or(defaults.charge);
    options.peak_shape = choices.peak_shape.value_or(PeakShape::AsymmetricGaussian);
    options.solid_angle = choices.solid_angle.value_or(SolidAngleTreatment::SinglePoint);
    options.layer_by_layer = choices.layer_by_layer.value_or(true);
    options.pileup = options.mode == SpectrometerMode::Rbs && choices.pileup.value_or(false);
    options.stepping = choices.stepping.value_or(EnergyLossStepping::entrance);
    options.straggling_propagation = choices.straggling_propagation.value_or(false);
    return options;
}

RunOptions run_options_from_keywords(const std::vector<std::string>& words) {
    return resolve_run_options(read_keyword_words(words));
}

std::string_view option_word(SpectrometerMode mode) {
    switch (mode) {
        case SpectrometerMode::Rbs:
            return "RBS";
        case SpectrometerMode::Meis:
            return "MEIS";
        case SpectrometerMode::Soris:
            return "SORIS";
        case SpectrometerMode::Caiciss:
            return "CAICISS";
    }
    throw std::logic_error("unknown spectrometer mode");
}

std::string_view option_word(CalculationMode calculation) {
    return calculation == CalculationMode::exact ? "EXACT" : "MEAN";
}

std::string_view option_word(IsotopeTreatment isotopes) {
    return isotopes == IsotopeTreatment::average_mass ? "AVEMASS" : "ALL";
}

std::string_view option_word(EmergentEnergy emergent_energy) {
    return emergent_energy == EmergentEnergy::surface ? "SURFACE" : "HALF";
}

std::string_view option_word(CrossSectionModel cross_section) {
    switch (cross_section) {
        case CrossSectionModel::Coulomb:
            return "COULOMB";
        case CrossSectionModel::Lee:
            return "LEE";
        case CrossSectionModel::Zbl:
            return "ZBL";
    }
    throw std::logic_error("unknown cross-section model");
}

std::string_view option_word(ChargeTreatment charge) {
    switch (charge) {
        case ChargeTreatment::ChargeExchange:
            return "EXCON";
        case ChargeTreatment::AllCharged:
            return "EXCOFF";
        case ChargeTreatment::FixedFraction:
            return "FFIX";
        case ChargeTreatment::EnergyDependent:
            return "FENG";
    }
    throw std::logic_error("unknown charge treatment");
}

std::string_view option_word(PeakShape peak_shape) {
    return peak_shape == PeakShape::ExponentiallyModifiedGaussian ? "EMG" : "AGAUS";
}

std::string_view option_word(SolidAngleTreatment solid_angle) {
    return solid_angle == SolidAngleTreatment::LargeDisc ? "LSLDANG" : "ONESLD";
}

std::string_view layer_by_layer_word(bool layer_by_layer) {
    return layer_by_layer ? "LLSON" : "LLSOFF";
}

std::string_view pileup_word(bool pileup) {
    return pileup ? "PILON" : "PILOFF";
}

std::vector<std::string_view> energy_loss_words(const RunOptions& options) {
    std::vector<std::string_view> words;
    if (options.stepping == EnergyLossStepping::runge_kutta) words.emplace_back("RK4");
    if (options.stepping == EnergyLossStepping::taylor) words.emplace_back("TAYLOR4");
    if (options.straggling_propagation) words.emplace_back("STRPROP");
    return words;
}

std::string option_field(std::string_view word) {
    std::string field(word.substr(0, std::min(word.size(), kOptionFieldWidth)));
    field.resize(kOptionFieldWidth, ' ');
    return field;
}

std::vector<std::string_view> summary_words(const RunOptions& options) {
    return {option_word(options.mode),
            option_word(options.calculation),
            stopping_model_word(options.stopping),
            option_word(options.cross_section),
            option_word(options.isotopes),
            option_word(options.emergent_energy),
            option_word(options.charge),
            layer_by_layer_word(options.layer_by_layer),
            option_word(options.peak_shape),
            option_word(options.solid_angle),
            pileup_word(options.pileup)};
}

}  // namespace sintrel
