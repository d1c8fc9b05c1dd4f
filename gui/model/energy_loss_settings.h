#pragma once

#include <string_view>

#include "gui/model/main_parameters.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"

// The settings lines of the engine's energy-loss choices: "RungeKuttaSteps 1"
// for fourth-order Runge-Kutta steps of the energy-loss passes,
// "StragglingPropagation 1" for an energy spread that widens and narrows
// with the stopping; "0" for each when it is off. A file without the lines
// was written before the choices existed and keeps the results it gave:
// both off.
namespace korvane {

inline constexpr std::string_view kRungeKuttaStepsKey = "RungeKuttaSteps";
inline constexpr std::string_view kStragglingPropagationKey = "StragglingPropagation";

void WriteEnergyLossChoices(const MainParameters& parameters, SettingsTextWriter& writer);

// Each choice of the document: on only for its line with "1"; off when the
// line is missing or says anything else.
void ReadEnergyLossChoices(const SettingsDocument& document, MainParameters& parameters);

}  // namespace korvane
