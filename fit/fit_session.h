#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data_files.h"
#include "fit/fit_model.h"
#include "fit/fit_parameter.h"
#include "fit/measured_spectrum.h"
#include "fit/spectrum_setup.h"
#include "gui/model/main_parameters.h"
#include "gui/model/settings_document.h"
#include "gui/model/target_tables.h"
#include "gui/results/exp_slots.h"
#include "gui/results/regions_of_interest.h"

// A fit as the desktop program runs it: the sample and detector are the
// windows' current state (their settings text), the spectra are the measured
// spectra loaded in the results window, the ranges are its regions of
// interest on the energy charts or typed in keV. Every spectrum shares the
// main window's values, so no parameter carries a spectrum prefix. The
// fitted values go back into the main-window texts and target cells as the
// fitted settings file would hold them.
namespace korvane::fit {

// One row of the parameter table: a parameter the current state can fit,
// with its value in the settings.
struct ParameterRow {
    FitParameter parameter;
    double settings_value = 0.0;
};

// What the windows hand a fit.
struct FitSessionInput {
    MainParameters parameters;  // the main window's values
    // Every window's settings, composed without a destination folder (file
    // paths in it, such as the R33 files, are whole paths).
    std::string settings_text;
    std::vector<MeasuredSpectrum> spectra;
    // In keV (or channels); empty: every point of every spectrum.
    std::vector<FitRange> ranges;
};

// The main-window values and target tables after a fit.
struct FittedWindows {
    MainParameters parameters;
    TargetTables tables;
};

// A measured spectrum, its simulation and the residual at every point, for
// the chart.
struct FitCurve {
    std::vector<double> energies_keV;  // bin middles
    std::vector<double> measured;
    std::vector<double> simulated;
    std::vector<double> residuals;  // ShownResidual
    std::vector<bool> in_fit;       // the point is one of the fit's
};

class FitSession {
public:
    // Builds the run description of the current state. Throws FitError
    // naming what is wrong (no measured spectrum, no element, a value that
    // is not a number, no point in the ranges).
    explicit FitSession(FitSessionInput input);

    // The parameters the state can fit, not free, with their settings
    // values as start and bounds around them: the thickness of every layer,
    // the fraction of every element in a layer of several, the calibration
    // (channel spectra only), resolution, charge and energy.
    std::vector<ParameterRow> DefaultRows() const;

    // The model of the free rows and of the fixed ones whose start differs
    // from their settings value (held there). Throws FitError naming the
    // parameter when a row's bounds exclude its start or it fits nothing.
    std::unique_ptr<FitModel> MakeModel(const sintrel::PhysicsData& data,
                                        const std::vector<ParameterRow>& rows) const;

    const std::vector<FitSpectrum>& Spectra() const { return spectra_; }
    const SettingsDocument& Settings() const { return settings_; }

private:
    SettingsDocument settings_;
    std::vector<FitSpectrum> spectra_;
};

// The windows' state with the model's values: the texts and cells the
// fitted settings file changes take its values, every other one stays as in
// `current_parameters` and `current_tables`.
FittedWindows FittedWindowsState(const FitModel& model, std::span<const double> values,
                                 const SettingsDocument& settings,
                                 const MainParameters& current_parameters,
                                 const TargetTables& current_tables);

// Every spectrum's measured and simulated counts and residuals at these
// values. Throws as FitModel::ExpectedEverywhere.
std::vector<FitCurve> FitCurves(const FitModel& model, std::span<const double> values);

// The folders the engine started from the program folder reads its physical
// data from: the program folder itself, its data folder, and the data folder
// beside the engine program it finds there (followed through a link).
sintrel::DataFileLocator ProgramDataFiles(const std::filesystem::path& program_folder);

// Fit ranges typed as "from-to" in keV, several separated by ";"
// ("400-1950; 2000-2100"). Blank text: no range. Throws FitError naming the
// range that is not two numbers from low to high.
std::vector<FitRange> ParseRangesText(std::string_view text);
std::string RangesText(const std::vector<FitRange>& ranges);

// The regions of interest marked on the energy charts, as ranges in keV (a
// region of a depth chart or without its end line is left out).
std::vector<FitRange> RangesOfRegions(const RegionList& regions);

// The measured spectra of the results window's slots in use, read raw (no
// dose rescaling) with the header lines detected. Throws FitError naming
// the file that cannot be read.
std::vector<MeasuredSpectrum> MeasuredSpectraOfSlots(const ExpSlots& slots);

}  // namespace korvane::fit
