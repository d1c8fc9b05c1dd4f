#pragma once

#include <string_view>

#include "gui/model/main_parameters.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"

// The settings lines of the engine's energy-loss choices:
// "EnergyLossSteps 0", "1" or "2" for steps with the stopping at their
// entrance, fourth-order Runge-Kutta steps or fourth-order Taylor steps;
// "StragglingPropagation 1" for an energy spread that widens and narrows
// with the stopping, "0" without. "RungeKuttaSteps 1" or "0" is the line of
// the steps before there were three: read where EnergyLossSteps is missing
// (or unreadable), and still written, "1" for Runge-Kutta steps, so that an
// older program reading the file keeps that choice. A file without any of
// the lines was written before the choices existed and keeps the results it
// gave: start-energy steps, no propagation.
namespace korvane {

inline constexpr std::string_view kEnergyLossStepsKey = "EnergyLossSteps";
inline constexpr std::string_view kRungeKuttaStepsKey = "RungeKuttaSteps";
inline constexpr std::string_view kStragglingPropagationKey = "StragglingPropagation";

void WriteEnergyLossChoices(const MainParameters& parameters, SettingsTextWriter& writer);

// Each choice of the document, from its last line. Propagation is on only
// for its line with "1"; the steps are those of EnergyLossSteps' number,
// else Runge-Kutta for "RungeKuttaSteps 1", else start-energy steps.
void ReadEnergyLossChoices(const SettingsDocument& document, MainParameters& parameters);

}  // namespace korvane
