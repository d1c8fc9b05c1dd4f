#include "fit/spectrum_setup.h"

#include <stdexcept>

#include "fit/fit_error.h"
#include "gui/model/density_list.h"
#include "gui/model/main_settings.h"
#include "gui/model/settings_file.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/target_model.h"
#include "gui/run/run_error.h"
#include "gui/run/run_input_builder.h"
#include "gui/run/strag_dat_writer.h"

namespace korvane::fit {

SettingsDocument ReadSettingsDocument(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) {
        throw FitError(file.string() + ": settings file not found");
    }
    std::optional<SettingsDocument> document = ReadSettingsFile(file);
    if (!document) throw FitError(file.string() + ": settings file cannot be read");
    return std::move(*document);
}

MainParameters MainParametersOf(const SettingsDocument& document) {
    MainParameters parameters = InitialMainParameters();
    ApplyMainParameters(document, parameters);
    return parameters;
}

SpectrumSetup BuildSpectrumSetup(const MainParameters& parameters,
                                 const SettingsDocument& target_document,
                                 const std::string& source) {
    SpectrumSetup setup{parameters, {}, {}};
    try {
        // The stored densities are used as they stand, so no density list
        // is needed.
        const DensityList no_densities;
        TargetModel target(setup.parameters, no_densities);
        target.ApplySettings(target_document);
        setup.elements = target.CollectElementsForRun();
        if (setup.elements.empty()) throw FitError(source + ": the target has no element");
        CheckBeamValues(setup.parameters);
        const RunSlabPlan plan = target.PlanRunSlabs();
        if (!plan.CanRun())
            throw FitError(source + ": " + NoSlabsLeftMessage(plan.layers_without_slabs));
        setup.base_input = BuildRunInput({setup.parameters, target.Tables(), plan, setup.elements});
    } catch (const FitError&) {
        throw;
    } catch (const std::exception& error) {
        throw FitError(source + ": " + error.what());
    }
    return setup;
}

}  // namespace korvane::fit
