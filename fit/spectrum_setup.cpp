#include "fit/spectrum_setup.h"

#include <stdexcept>

#include "engine/crosssec/crosssec_assignments.h"
#include "fit/fit_error.h"
#include "gui/model/cross_section_choices.h"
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

namespace {

// The tables of the isotopes that the settings give an R33 file, as the
// desktop program gives them to the engine for a run.
std::vector<sintrel::IsotopeCrossSections> EvaluatedCrossSections(
    const SettingsDocument& document, const std::filesystem::path& settings_folder) {
    std::vector<sintrel::CrossSectionAssignment> assignments;
    for (const CrossSectionChoice& choice : ReadCrossSectionLines(document, settings_folder))
        assignments.push_back({choice.z, choice.mass_amu, choice.r33_file});
    return sintrel::load_cross_sections(assignments);
}

}  // namespace

SpectrumSetup BuildSpectrumSetup(const MainParameters& parameters,
                                 const SettingsDocument& target_document,
                                 const std::filesystem::path& settings_folder,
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
        setup.base_input.evaluated_cross_sections =
            EvaluatedCrossSections(target_document, settings_folder);
    } catch (const FitError&) {
        throw;
    } catch (const std::exception& error) {
        throw FitError(source + ": " + error.what());
    }
    return setup;
}

}  // namespace korvane::fit
