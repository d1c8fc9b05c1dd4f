#pragma once

#include <string>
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

enum class SimulationMode { meis, rbs, soris, caiciss };
enum class CalculationMode { mean, exact };
enum class IsotopeTreatment { all, average_mass };
enum class StoppingModel { zig77, zig85, mrs, srim2k, srim2011 };
enum class EmergentEnergy { half, surface };
enum class CrossSectionModel { coulomb, zbl, lee };
// EXCOFF counts every ion (charge fraction 1).
enum class ChargeTreatment { excon, excoff, ffix, feng };
enum class PeakShape { agaus, emg };
enum class SolidAngleTreatment { large, single };

// Sets the options named by the words of the keyword line; words that name
// no option are passed over. A later word overrides an earlier one.
void apply_keyword_words(const std::vector<std::string>& words, RunOptions& options);

// Gives every option still "NULL" its default for the mode, and turns the
// pile-up correction off in every mode but RBS.
void apply_mode_defaults(RunOptions& options);

// Typed views of the resolved words. They throw std::logic_error for a word
// that is not one of the option's choices (only possible before the defaults).
SimulationMode simulation_mode(const RunOptions& options);
CalculationMode calculation_mode(const RunOptions& options);
IsotopeTreatment isotope_treatment(const RunOptions& options);
StoppingModel stopping_model(const RunOptions& options);
EmergentEnergy emergent_energy(const RunOptions& options);
CrossSectionModel cross_section_model(const RunOptions& options);
ChargeTreatment charge_treatment(const RunOptions& options);
PeakShape peak_shape(const RunOptions& options);
SolidAngleTreatment solid_angle_treatment(const RunOptions& options);
bool layer_by_layer_output(const RunOptions& options);
bool pileup_correction(const RunOptions& options);

}  // namespace sintrel
