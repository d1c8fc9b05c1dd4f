#pragma once

#include <memory>
#include <vector>

#include "engine/physics_data.h"
#include "fit/fit_job.h"
#include "fit/fit_model.h"
#include "gui/model/settings_document.h"

// A job made ready to fit: its settings and spectra read, the run
// description of every spectrum built, the parameters resolved.
namespace korvane::fit {

struct PreparedFit {
    SettingsDocument sample_settings;
    std::vector<SettingsDocument> spectrum_settings;  // one per spectrum
    std::unique_ptr<FitModel> model;
};

// Throws FitError naming the file, key or parameter that is wrong.
PreparedFit PrepareFit(const FitJob& job, const sintrel::PhysicsData& data);

// The parameters of a job resolved against the spectra: names read, a
// missing start taken from the first spectrum the parameter applies to.
std::vector<FitParameter> ResolveParameters(const std::vector<ParameterJob>& jobs,
                                            const std::vector<FitSpectrum>& spectra);

}  // namespace korvane::fit
