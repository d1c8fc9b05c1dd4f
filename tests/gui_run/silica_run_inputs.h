#pragma once

#include "gui/model/density_list.h"
#include "gui/model/main_parameters.h"
#include "gui/model/run_folder.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_session.h"
#include "gui/model/target_model.h"
#include "gui/model/unsaved_changes.h"
#include "tests/gui_model/temp_folder.h"

// The small run the simulation tests start: 1500 keV helium in RBS mode at
// normal incidence, 1 keV per channel, on 200 Å of SiO2.
namespace korvane::testing {

// 200 Å of SiO2 (2.2 g/cm3, fixed), as settings-file lines.
inline constexpr const char* kSilicaSettings =
    "TargetColRow 4 2\n"
    "Target 1 0 Si 1. Si 1. Si 1.\n"
    "Target 2 0 O 2. O 1. O 1.\n"
    "Thick 0 200 2.2 1\n";

inline MainParameters HeliumRbsParameters() {
    MainParameters parameters = InitialMainParameters();
    parameters.mode = MeasurementMode::Rbs;
    parameters.Text(MainEdit::Z1Number) = "2";
    parameters.Text(MainEdit::Z1Mass) = "4.002603";
    parameters.Text(MainEdit::Energy) = "1500";
    parameters.Text(MainEdit::Theta1) = "0";
    parameters.Text(MainEdit::Theta2) = "10";
    parameters.Text(MainEdit::KeVPerChannel) = "1.0";
    return parameters;
}

// A program folder, a run folder and the models of a run over the inputs
// above (the SiO2 target loaded).
struct SilicaRunModels {
    SilicaRunModels() { target.ApplySettings(SettingsDocument::Parse(kSilicaSettings)); }

    TempFolder program;
    TempFolder temporary;
    UnsavedChanges changes;
    SettingsSession settings{program.Path(), changes};
    RunFolder run_folder = RunFolder::Create(temporary.Path(), CurrentLocalTime());
    MainParameters parameters = HeliumRbsParameters();
    DensityList densities;
    TargetModel target{parameters, densities};
};

}  // namespace korvane::testing
