#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/energy_scale.h"
#include "engine/physics/charge_fraction.h"
#include "engine/physics/cross_section.h"
#include "engine/physics/slab_contribution.h"
#include "engine/physics/stopping_setup.h"
#include "engine/physics/sub_angles.h"

namespace sintrel {

enum class CalculationMode { mean, exact };
enum class IsotopeTreatment { all, average_mass };
enum class EmergentEnergy { half, surface };

// How a step of the energy-loss passes turns the stopping into a loss: with
// the stopping at the step's start energy (one value per step), by a
// fourth-order Runge-Kutta integration of dE/dx over the step (four
// stoppings), or by its fourth-order Taylor series about the entrance
// energy (the stopping and three derivatives from one table position).
enum class EnergyLossStepping { entrance, runge_kutta, taylor };

// What the keyword line of an input asks for: each option the line names,
// nothing for the options it leaves to the mode's defaults.
struct KeywordChoices {
    std::optional<SpectrometerMode> mode;
    std::optional<CalculationMode> calculation;
    std::optional<IsotopeTreatment> isotopes;
    std::optional<StoppingModel> stopping;
    std::optional<EmergentEnergy> emergent_energy;
    std::optional<CrossSectionModel> cross_section;
    std::optional<ChargeTreatment> charge;
    std::optional<PeakShape> peak_shape;
    std::optional<SolidAngleTreatment> solid_angle;
    std::optional<bool> layer_by_layer;
    std::optional<bool> pileup;
    std::optional<EnergyLossStepping> stepping;
    std::optional<bool> straggling_propagation;
};

// The options of a run, every one resolved.
struct RunOptions {
    SpectrometerMode mode = SpectrometerMode::Meis;
    CalculationMode calculation = CalculationMode::mean;
    IsotopeTreatment isotopes = IsotopeTreatment::all;
    StoppingModel stopping = StoppingModel::Zig85;
    EmergentEnergy emergent_energy = EmergentEnergy::half;
    CrossSectionModel cross_section = CrossSectionModel::Lee;
    ChargeTreatment charge = ChargeTreatment::EnergyDependent;
    PeakShape peak_shape = PeakShape::AsymmetricGaussian;
    SolidAngleTreatment solid_angle = SolidAngleTreatment::SinglePoint;
    bool layer_by_layer = true;
    bool pileup = false;  // corrected in RBS only
    EnergyLossStepping stepping = EnergyLossStepping::entrance;
    // Whether an energy spread carried along a path widens and narrows with
    // the stopping (d Omega^2 / dx gains -2 (dS/dE) Omega^2).
    bool straggling_propagation = false;
};

// The choices named by the words of a keyword line ("RBS", "EXACT", ...);
// words that name no option are passed over, and a later word overrides an
// earlier one.
KeywordChoices read_keyword_words(const std::vector<std::string>& words);

// The run's options: what the keyword line chose, and for the rest the
// defaults of its mode (MEIS without a mode word). Pile-up is corrected in
// RBS only: PILON in any other mode is overridden.
RunOptions resolve_run_options(const KeywordChoices& choices);

// Keyword line -> options in one step.
RunOptions run_options_from_keywords(const std::vector<std::string>& words);

// The option words as the run's echo files show them ("MEIS", "PILOFF", ...).
std::string_view option_word(SpectrometerMode mode);
std::string_view option_word(CalculationMode calculation);
std::string_view option_word(IsotopeTreatment isotopes);
std::string_view option_word(EmergentEnergy emergent_energy);
std::string_view option_word(CrossSectionModel cross_section);
std::string_view option_word(ChargeTreatment charge);
std::string_view option_word(PeakShape peak_shape);
std::string_view option_word(SolidAngleTreatment solid_angle);
std::string_view layer_by_layer_word(bool layer_by_layer);
std::string_view pileup_word(bool pileup);

// The words of the energy-loss choices that are off unless the keyword line
// names them: the stepping ("RK4" or "TAYLOR4") and "STRPROP", in that
// order; empty when neither is set.
std::vector<std::string_view> energy_loss_words(const RunOptions& options);

// A word in the 8-character field the echo files give it (blanks after it).
std::string option_field(std::string_view word);

// The eleven words of a run in the order of its keyword summary: mode,
// calculation, stopping, cross section, isotopes, emergent energy, charge,
// layer-by-layer, peak shape, solid angle, pile-up.
std::vector<std::string_view> summary_words(const RunOptions& options);

}  // namespace sintrel
