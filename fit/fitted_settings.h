#pragma once

#include <span>
#include <string>

#include "fit/fit_model.h"
#include "gui/model/settings_document.h"

// A settings file holding a fit's result, loadable in the desktop program:
// the sample's target with the fitted thicknesses and fractions, and the
// main-window values of one spectrum with its fitted calibration,
// resolution, charge and energy. Every other line of that spectrum's
// settings file is kept.
namespace korvane::fit {

std::string FittedSettingsText(const FitModel& model, std::span<const double> values,
                               std::size_t spectrum, const SettingsDocument& sample_settings,
                               const SettingsDocument& spectrum_settings);

}  // namespace korvane::fit
