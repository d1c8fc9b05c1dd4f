#include "gui/model/slab_run_plan.h"

#include <cmath>

#include "gui/model/layer_composition.h"
#include "gui/model/number_text.h"
#include "gui/model/slab_resolution.h"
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

// The layer's areal density and the energy the ion loses per 1E15
// atoms/cm2 of its depth, in and out. A layer without atoms (or of a
// thickness that is no finite number of atoms) is not divided: one slab.
struct LayerLoss {
    double areal_density_1e15atoms_cm2 = 0.0;
    double depth_energy_loss_keV = 0.0;
    bool divisible = false;
};

// From thickness and density as they stand (no estimate). Throws ValueError
// when they are not numbers.
LayerLoss AngstromLayerLoss(const TargetTables& tables, int row, const SlabBeam& beam) {
    const LayerThickness& layer = tables.Thickness(row);
    const double thickness_A = LayerNumber(layer.thickness_A, row, "thickness");
    const double density_g_cm3 = LayerNumber(layer.density_g_cm3, row, "density");
    const std::optional<double> mean_mass_u = LayerMeanMass(tables, row);
    const std::optional<double> stopping_eV = LayerStopping(tables, row, beam.z1, beam.energy_keV);
    const double areal_density =
        mean_mass_u ? ArealDensity_1e15atoms_cm2(thickness_A, density_g_cm3, *mean_mass_u) : 0.0;
    if (!stopping_eV || !std::isfinite(areal_density)) return LayerLoss{areal_density, 0.0, false};
    return LayerLoss{areal_density, DepthEnergyLoss_keV(*stopping_eV, beam), true};
}

// `division` cut to the slabs left in the budget.
RunLayerSlabs WithinBudget(double areal_density, const SlabDivision& division,
                           std::int64_t slabs_left) {
    if (slabs_left <= 0) return RunLayerSlabs{};
    RunLayerSlabs result;
    result.reaches_limit = division.slab_count >= slabs_left;
    result.slab_count = result.reaches_limit ? slabs_left : division.slab_count;
    result.slab_thickness = result.reaches_limit
                                ? areal_density / static_cast<double>(result.slab_count)
                                : division.slab_thickness;
    return result;
}

RunLayerSlabs DividedSlabs(const TargetTables& tables, int row, const SlabBeam& beam,
                           std::int64_t slabs_left) {
    const LayerLoss loss = AngstromLayerLoss(tables, row, beam);
    if (slabs_left <= 0) return RunLayerSlabs{};
    // A layer without atoms: one empty slab.
    SlabDivision division{0.0, 1};
    if (loss.divisible) {
        division = DivideLayer(loss.areal_density_1e15atoms_cm2, loss.depth_energy_loss_keV,
                               beam.energy_keV);
    }
    return WithinBudget(loss.areal_density_1e15atoms_cm2, division, slabs_left);
}

RunSlabPlan PlanAutomaticSlabs(const TargetTables& tables, const SlabBeam& beam,
                               double slab_energy_limit_keV) {
    std::vector<LayerLoss> losses;
    std::vector<std::int64_t> wanted;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        losses.push_back(AngstromLayerLoss(tables, row, beam));
        const LayerLoss& loss = losses.back();
        wanted.push_back(loss.divisible ? ResolutionSlabCount(loss.areal_density_1e15atoms_cm2,
                                                              loss.depth_energy_loss_keV,
                                                              slab_energy_limit_keV)
                                        : 1);
    }
    const SlabBudgetFit fit = FitSlabBudget(wanted, kTotalSlabLimit);
    RunSlabPlan plan;
    plan.budget_scaled = fit.scaled;
    plan.wanted_total = fit.wanted_total;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        const std::size_t index = static_cast<std::size_t>(row);
        const double areal_density =
            losses[index].divisible ? losses[index].areal_density_1e15atoms_cm2 : 0.0;
        const std::int64_t count = fit.counts[index];
        const SlabDivision division{areal_density / static_cast<double>(count), count};
        RunLayerSlabs layer =
            WithinBudget(areal_density, division, kTotalSlabLimit - plan.total_slabs);
        // Reaching the budget exactly is no cut when the fit was made for it.
        if (layer.slab_count == count) layer.reaches_limit = false;
        if (layer.slab_count == 0) plan.layers_without_slabs.push_back(row);
        if (layer.reaches_limit && !plan.capped_layer) plan.capped_layer = row;
        plan.total_slabs += layer.slab_count;
        plan.layers.push_back(layer);
    }
    return plan;
}

std::string SlabText(double value) {
    constexpr int kSlabDecimals = 2;
    return FormatFixed(value, kSlabDecimals);
}

std::string EnergyText_keV(double value) {
    constexpr int kEnergyDecimals = 3;
    return FormatFixed(value, kEnergyDecimals) + " keV";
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

RunSlabPlan PlanRunSlabs(const TargetTables& tables, const SlabBeam& beam,
                         const SlabChoice& choice) {
    if (!choice.automatic || !choice.slab_energy_limit_keV || tables.Unit() == DepthUnit::Atoms) {
        return PlanRunSlabs(tables, beam);
    }
    return PlanAutomaticSlabs(tables, beam, *choice.slab_energy_limit_keV);
}

std::vector<std::string> CoarseSlabWarnings(const TargetTables& tables, const RunSlabPlan& plan,
                                            const SlabBeam& beam, double slab_energy_limit_keV) {
    // A slab at the limit but for rounding is not coarse.
    constexpr double kLimitTolerance = 1e-9;
    std::vector<std::string> warnings;
    for (int row = 0; row < tables.LayerCount() && row < static_cast<int>(plan.layers.size());
         ++row) {
        const RunLayerSlabs& slabs = plan.layers[static_cast<std::size_t>(row)];
        if (slabs.slab_count < 1 || !(slabs.slab_thickness > 0.0)) continue;
        const std::optional<double> stopping_eV =
            LayerStopping(tables, row, beam.z1, beam.energy_keV);
        if (!stopping_eV) continue;
        const double depth_loss_keV = DepthEnergyLoss_keV(*stopping_eV, beam);
        const double slab_loss_keV = slabs.slab_thickness * depth_loss_keV;
        if (!(slab_loss_keV > slab_energy_limit_keV * (1.0 + kLimitTolerance))) continue;
        const double areal_density = slabs.slab_thickness * static_cast<double>(slabs.slab_count);
        const std::int64_t needed =
            ResolutionSlabCount(areal_density, depth_loss_keV, slab_energy_limit_keV);
        warnings.push_back("Warning: the slabs of layer " + FormatInteger(row + 1) +
                           " are coarse for the detector resolution: in each of its " +
                           FormatInteger(slabs.slab_count) + " slabs of " +
                           SlabText(slabs.slab_thickness) + " E15atoms/cm2 the ion loses " +
                           EnergyText_keV(slab_loss_keV) + ", more than a third of the FWHM (" +
                           EnergyText_keV(slab_energy_limit_keV) + "). " + FormatInteger(needed) +
                           " slabs would meet it (Automatic slabs).");
    }
    return warnings;
}

std::string AutoSlabBudgetNote(const RunSlabPlan& plan) {
    return "Warning: automatic slabs: the detector resolution asks for " +
           FormatInteger(plan.wanted_total) + " slabs, more than the total of " +
           FormatInteger(kTotalSlabLimit) + "; every layer's slab count was scaled down to " +
           FormatInteger(plan.total_slabs) +
           " slabs in all, so slabs are coarser than a third "
           "of the FWHM.";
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
