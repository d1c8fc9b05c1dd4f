#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/run_input.h"
#include "gui/model/main_parameters.h"
#include "gui/model/settings_document.h"

// What one spectrum of a fit simulates: the beam, geometry and detector of
// its settings, the target shared by the fit, and the engine's run
// description made from them exactly as the desktop program makes it for a
// run (element list, slab division, engine input values).
namespace korvane::fit {

struct SpectrumSetup {
    MainParameters parameters;
    // The target's element names; element k is column k of the run.
    std::vector<std::string> elements;
    sintrel::RunInput base_input;
};

// A settings file's lines. Throws FitError naming the file when it does not
// exist or cannot be read.
SettingsDocument ReadSettingsDocument(const std::filesystem::path& file);

// The main-window values of a settings document (those it does not give keep
// the window's initial values).
MainParameters MainParametersOf(const SettingsDocument& document);

// The run description for these parameters and the target of
// `target_document`, with the evaluated cross sections (R33 files) the
// document assigns to isotopes read in; relative R33 paths are taken from
// `settings_folder`. Throws FitError, its message starting with `source`
// (the settings file's name), when the target has no element, a layer gets
// no slab, a value the run needs is not a number or out of range, or an
// assigned R33 file cannot be read.
SpectrumSetup BuildSpectrumSetup(const MainParameters& parameters,
                                 const SettingsDocument& target_document,
                                 const std::filesystem::path& settings_folder,
                                 const std::string& source);

}  // namespace korvane::fit
