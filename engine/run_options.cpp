#include "engine/run_options.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace sintrel {

namespace {

// Which option a keyword sets.
enum class OptionSlot {
    mode,
    calculation,
    isotopes,
    layer_by_layer,
    stopping,
    cross_section,
    emergent_energy,
    charge,
    peak_shape,
    solid_angle,
    pileup
};

struct Keyword {
    std::string_view word;
    OptionSlot slot;
};

// "ALL", "PILOFF" and the other choices shown only in the summary are not
// keywords: they are the defaults and cannot be asked for. "LLSOFF" is the
// one exception, so that layer-by-layer output can be switched off.
constexpr std::array kKeywords{
    Keyword{"MEIS", OptionSlot::mode},
    Keyword{"RBS", OptionSlot::mode},
    Keyword{"SORIS", OptionSlot::mode},
    Keyword{"CAICISS", OptionSlot::mode},
    Keyword{"MEAN", OptionSlot::calculation},
    Keyword{"EXACT", OptionSlot::calculation},
    Keyword{"AVEMASS", OptionSlot::isotopes},
    Keyword{"LLSON", OptionSlot::layer_by_layer},
    Keyword{"LLSOFF", OptionSlot::layer_by_layer},
    Keyword{"ZIG77", OptionSlot::stopping},
    Keyword{"ZIG85", OptionSlot::stopping},
    Keyword{"MRS", OptionSlot::stopping},
    Keyword{"SRIM2K", OptionSlot::stopping},
    Keyword{"SRIM2011", OptionSlot::stopping},
    Keyword{"COULOMB", OptionSlot::cross_section},
    Keyword{"ZBL", OptionSlot::cross_section},
    Keyword{"LEE", OptionSlot::cross_section},
    Keyword{"HALF", OptionSlot::emergent_energy},
    Keyword{"SURFACE", OptionSlot::emergent_energy},
    Keyword{"EXCON", OptionSlot::charge},
    Keyword{"EXCOFF", OptionSlot::charge},
    Keyword{"FFIX", OptionSlot::charge},
    Keyword{"FENG", OptionSlot::charge},
    Keyword{"AGAUS", OptionSlot::peak_shape},
    Keyword{"EMG", OptionSlot::peak_shape},
    Keyword{"LSLDANG", OptionSlot::solid_angle},
    Keyword{"ONESLD", OptionSlot::solid_angle},
    Keyword{"PILON", OptionSlot::pileup},
};

OptionWord& option_in_slot(RunOptions& options, OptionSlot slot) {
    switch (slot) {
        case OptionSlot::mode:
            return options.mode;
        case OptionSlot::calculation:
            return options.calculation;
        case OptionSlot::isotopes:
            return options.isotopes;
        case OptionSlot::layer_by_layer:
            return options.layer_by_layer;
        case OptionSlot::stopping:
            return options.stopping;
        case OptionSlot::cross_section:
            return options.cross_section;
        case OptionSlot::emergent_energy:
            return options.emergent_energy;
        case OptionSlot::charge:
            return options.charge;
        case OptionSlot::peak_shape:
            return options.peak_shape;
        case OptionSlot::solid_angle:
            return options.solid_angle;
        case OptionSlot::pileup:
            return options.pileup;
    }
    throw std::logic_error("unknown option slot");
}

// Defaults of the options the keyword line left "NULL", per mode.
struct ModeDefaults {
    std::string_view mode;
    std::string_view emergent_energy;
    std::string_view cross_section;
    std::string_view charge;
};

constexpr std::array kModeDefaults{
    ModeDefaults{"RBS", "SURFACE", "COULOMB", "EXCOFF"},
    ModeDefaults{"MEIS", "HALF", "LEE", "FENG"},
    ModeDefaults{"SORIS", "HALF", "LEE", "EXCON"},
    ModeDefaults{"CAICISS", "HALF", "ZBL", "EXCOFF"},
};

constexpr std::string_view kUnset = "NULL";

void default_if_unset(OptionWord& option, std::string_view word) {
    if (option == kUnset) option = OptionWord(word);
}

}  // namespace

void apply_keyword_words(const std::vector<std::string>& words, RunOptions& options) {
    for (const std::string& word : words) {
        for (const Keyword& keyword : kKeywords) {
            if (word == keyword.word) option_in_slot(options, keyword.slot) = OptionWord(word);
        }
    }
}

void apply_mode_defaults(RunOptions& options) {
    for (const ModeDefaults& defaults : kModeDefaults) {
        if (!(options.mode == defaults.mode)) continue;
        default_if_unset(options.emergent_energy, defaults.emergent_energy);
        default_if_unset(options.cross_section, defaults.cross_section);
        default_if_unset(options.charge, defaults.charge);
    }
    default_if_unset(options.peak_shape, "AGAUS");
    default_if_unset(options.solid_angle, "ONESLD");
    // Pile-up is corrected in RBS only; "PILON" in any other mode is overridden.
    if (options.mode == "RBS") {
        default_if_unset(options.pileup, "PILOFF");
    } else {
        options.pileup = OptionWord("PILOFF");
    }
}

CalculationMode calculation_mode(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, CalculationMode>, 2> kChoices{{
        {"MEAN", CalculationMode::mean},
        {"EXACT", CalculationMode::exact},
    }};
    return option_choice(options.calculation, kChoices, "calculation mode");
}

IsotopeTreatment isotope_treatment(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, IsotopeTreatment>, 2> kChoices{{
        {"ALL", IsotopeTreatment::all},
        {"AVEMASS", IsotopeTreatment::average_mass},
    }};
    return option_choice(options.isotopes, kChoices, "isotope treatment");
}

EmergentEnergy emergent_energy(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, EmergentEnergy>, 2> kChoices{{
        {"HALF", EmergentEnergy::half},
        {"SURFACE", EmergentEnergy::surface},
    }};
    return option_choice(options.emergent_energy, kChoices, "emergent energy");
}

bool layer_by_layer_output(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, bool>, 2> kChoices{{
        {"LLSON", true},
        {"LLSOFF", false},
    }};
    return option_choice(options.layer_by_layer, kChoices, "layer-by-layer flag");
}

bool pileup_correction(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, bool>, 2> kChoices{{
        {"PILON", true},
        {"PILOFF", false},
    }};
    return option_choice(options.pileup, kChoices, "pile-up flag");
}

}  // namespace sintrel
