#include "gui/model/slab_run_plan.h"

#include <cmath>

#include "gui/model/layer_composition.h"
#include "gui/model/number_text.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

std::string LayerName(int row) {
    return "Layer " + FormatInteger(row + 1);
}

double LayerNumber(const std::string& text, int row, std::string_view what) {
    const std::optional<double> value = ReadNumber(text);
    if (!value) {
        throw ValueError(LayerName(row) + ": " + std::string(what) + " '" + text +
                         "' is not a valid number");
    }
    return *value;
}

std::int64_t LayerWholeNumber(const std::string& text, int row, std::string_view what) {
    const std::optional<std::int64_t> value = ReadWholeNumber(text);
    if (!value) {
        throw ValueError(LayerName(row) + ": " + std::string(what) + " '" + text +
                         "' is not a valid whole number");
    }
    return *value;
}

RunLayerSlabs TypedSlabs(const TargetTables& tables, int row, std::int64_t slabs_left) {
    const LayerSlabs& slabs = tables.Slabs(row);
    RunLayerSlabs result;
    result.slab_thickness = LayerNumber(slabs.slab_thickness, row, "slab thickness");
    result.slab_count = LayerWholeNumber(slabs.slab_count, row, "slab count");
    if (result.slab_count < 1 || result.slab_count > slabs_left) result = RunLayerSlabs{};
    return result;
}

RunLayerSlabs DividedSlabs(const TargetTables& tables, int row, const SlabBeam& beam,
                           std::int64_t slabs_left) {
    const LayerThickness& layer = tables.Thickness(row);
    const double thickness_A = LayerNumber(layer.thickness_A, row, "thickness");
    const double density_g_cm3 = LayerNumber(layer.density_g_cm3, row, "density");
    if (slabs_left <= 0) return RunLayerSlabs{};
    const std::optional<double> mean_mass_u = LayerMeanMass(tables, row);
    const std::optional<double> stopping_eV = LayerStopping(tables, row, beam.z1, beam.energy_keV);
    const double areal_density =
        mean_mass_u ? ArealDensity_1e15atoms_cm2(thickness_A, density_g_cm3, *mean_mass_u) : 0.0;
    // A layer without atoms: one empty slab.
    SlabDivision division{0.0, 1};
    if (stopping_eV && std::isfinite(areal_density)) {
        division =
            DivideLayer(areal_density, DepthEnergyLoss_keV(*stopping_eV, beam), beam.energy_keV);
    }
    RunLayerSlabs result;
    result.reaches_limit = division.slab_count >= slabs_left;
    result.slab_count = result.reaches_limit ? slabs_left : division.slab_count;
    result.slab_thickness = result.reaches_limit
                                ? areal_density / static_cast<double>(result.slab_count)
                                : division.slab_thickness;
    return result;
}

}  // namespace

SlabBeam RunSlabBeam(const MainParameters& parameters) {
    return SlabBeam{ParseInteger(parameters.Text(MainEdit::Z1Number)),
                    ParseReal(parameters.Text(MainEdit::Energy)),
                    ParseReal(parameters.Text(MainEdit::Theta1)),
                    ParseReal(parameters.Text(MainEdit::Theta2))};
}

RunLayerSlabs SlabsForRun(const TargetTables& tables, int row, const SlabBeam& beam,
                          std::int64_t running_total) {
    const std::int64_t slabs_left = kTotalSlabLimit - running_total;
    if (tables.Unit() == DepthUnit::Atoms) return TypedSlabs(tables, row, slabs_left);
    return DividedSlabs(tables, row, beam, slabs_left);
}

RunSlabPlan PlanRunSlabs(const TargetTables& tables, const SlabBeam& beam) {
    RunSlabPlan plan;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        const RunLayerSlabs layer = SlabsForRun(tables, row, beam, plan.total_slabs);
        if (layer.slab_count == 0) plan.layers_without_slabs.push_back(row);
        if (layer.reaches_limit && !plan.capped_layer) plan.capped_layer = row;
        plan.total_slabs += layer.slab_count;
        plan.layers.push_back(layer);
    }
    return plan;
}

std::string NoSlabsLeftMessage(const std::vector<int>& rows) {
    std::string layers;
    for (int row : rows) {
        if (!layers.empty()) layers += ", ";
        layers += FormatInteger(row + 1);
    }
    return "Warning! No slab left for layer " + layers + " within the total of " +
           FormatInteger(kTotalSlabLimit) +
           " slabs (see simulation tab).\n\n Please reduce thickness!! \n\n The simulation is "
           "not started.";
}

}  // namespace korvane
