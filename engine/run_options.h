#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_limits.h"
#include "engine/fixed_text.h"

namespace sintrel {

using OptionWord = FixedText<kOptionWordLength>;

// The eleven option words of a run, as the keyword line sets them ("MEIS",
// "SURFACE", ...). A word stays "NULL" until the keyword line or the mode
// defaults give it a value; after read_input every word is one of its
// choices, and the typed accessors below may be used.
struct RunOptions {
    OptionWord mode{"MEIS"};
    OptionWord calculation{"MEAN"};
    OptionWord isotopes{"ALL"};
    OptionWord stopping{"ZIG85"};
    OptionWord emergent_energy{"NULL"};
    OptionWord cross_section{"NULL"};
    OptionWord charge{"NULL"};
    OptionWord peak_shape{"NULL"};
    OptionWord solid_angle{"NULL"};
    OptionWord layer_by_layer{"LLSON"};
    OptionWord pileup{"NULL"};
};

enum class CalculationMode { mean, exact };
enum class IsotopeTreatment { all, average_mass };
enum class EmergentEnergy { half, surface };

// Sets the options named by the words of the keyword line; words that name
// no option are passed over. A later word overrides an earlier one.
void apply_keyword_words(const std::vector<std::string>& words, RunOptions& options);

// Gives every option still "NULL" its default for the mode, and turns the
// pile-up correction off in every mode but RBS.
void apply_mode_defaults(RunOptions& options);

// Typed views of the resolved words. They throw std::logic_error for a word
// that is not one of the option's choices (only possible before the
// defaults). The options the physics switches on have their typed views
// beside the physics (option_choices.h; the stopping and cross-section
// models through the physics' own *_from_word functions).
CalculationMode calculation_mode(const RunOptions& options);
IsotopeTreatment isotope_treatment(const RunOptions& options);
EmergentEnergy emergent_energy(const RunOptions& options);
bool layer_by_layer_output(const RunOptions& options);
bool pileup_correction(const RunOptions& options);

// The value paired with the option's word; throws std::logic_error when the
// word is none of the choices.
template <typename Value, std::size_t Count>
Value option_choice(const OptionWord& word,
                    const std::array<std::pair<std::string_view, Value>, Count>& choices,
                    std::string_view option_name) {
    for (const auto& [text, value] : choices) {
        if (word == text) return value;
    }
    throw std::logic_error("option " + std::string(option_name) + " has no valid word: '" +
                           word.str() + "'");
}

}  // namespace sintrel
