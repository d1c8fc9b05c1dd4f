#include "gui/model/slab_computation.h"

#include <cmath>

#include "engine/units_and_constants.h"
#include "gui/model/layer_composition.h"
#include "gui/model/number_text.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

using sintrel::kLegacyRoughGramsPerAmu_1_66;

constexpr double kMinimumEnergy_keV = 1.0;
// The rough density assumes this many atoms per cm3...
constexpr double kRoughAtomDensity_atoms_cm3 = 5.5e22;
// ...each of mass M times kLegacyRoughGramsPerAmu_1_66, g.
// Text formats: rough densities with 4 significant digits and 1 decimal;
// slab and depth values with 9 significant digits and 2 decimals.
constexpr int kRoughDensityPrecision = 4;
constexpr int kRoughDensityDecimals = 1;
constexpr int kDepthPrecision = 9;
constexpr int kDepthDecimals = 2;

constexpr int kHintDecimals = 2;

std::string DepthText(double value) {
    return FormatSignificantFixed(value, kDepthPrecision, kDepthDecimals);
}

// A density the user did not fix: a match in the user list, else the rough
// estimate.
void EstimateDensity(TargetTables& tables, int row, double mean_mass_u,
                     const DensityList& density_list) {
    LayerThickness& layer = tables.Thickness(row);
    if (layer.density_flag == kFixedDensityFlag) return;
    const std::string query = LayerDensityQuery(tables, row);
    if (const std::optional<double> listed = density_list.FindDensity(query)) {
        layer.density_g_cm3 = FormatGeneral(*listed);
        layer.density_flag = std::string(kUserListDensityFlag);
        return;
    }
    if (const std::optional<MaterialDensity> known = density_list.FindInTable(query)) {
        layer.density_g_cm3 = FormatGeneral(known->density_g_cm3);
        layer.density_flag = std::string(kTableDensityFlag);
        return;
    }
    // A table density no longer matching the layer gives way to the estimate.
    if (layer.density_flag == kTableDensityFlag)
        layer.density_flag = std::string(kRoughDensityFlag);
    layer.density_g_cm3 = FormatSignificantFixed(RoughDensity_g_cm3(mean_mass_u),
                                                 kRoughDensityPrecision, kRoughDensityDecimals);
}

bool DivideInAngstromMode(TargetTables& tables, int row, double mean_mass_u, double density_g_cm3,
                          const SlabBeam& beam) {
    const std::optional<double> thickness_A = ReadNumber(tables.Thickness(row).thickness_A);
    const std::optional<double> stopping_eV = LayerStopping(tables, row, beam.z1, beam.energy_keV);
    if (!thickness_A || !stopping_eV) return false;
    const double areal_density =
        ArealDensity_1e15atoms_cm2(*thickness_A, density_g_cm3, mean_mass_u);
    if (!std::isfinite(areal_density)) return false;
    const SlabDivision division =
        DivideLayer(areal_density, DepthEnergyLoss_keV(*stopping_eV, beam), beam.energy_keV);
    LayerSlabs& slabs = tables.Slabs(row);
    slabs.slab_thickness = DepthText(division.slab_thickness);
    slabs.slab_count = FormatInteger(division.slab_count);
    slabs.total = DepthText(static_cast<double>(division.slab_count) * division.slab_thickness);
    return true;
}

// The product of a typed slab thickness and whole slab count.
std::optional<double> TypedSlabTotal(const LayerSlabs& slabs) {
    const std::optional<double> slab_thickness = ReadNumber(slabs.slab_thickness);
    const std::optional<std::int64_t> slab_count = ReadWholeNumber(slabs.slab_count);
    if (!slab_thickness || !slab_count) return std::nullopt;
    return *slab_thickness * static_cast<double>(*slab_count);
}

bool ThicknessInAtomsMode(TargetTables& tables, int row, double mean_mass_u,
                          std::optional<double> density_g_cm3) {
    const std::optional<double> total = TypedSlabTotal(tables.Slabs(row));
    if (!total) return false;
    tables.Slabs(row).total = FormatGeneral(*total);
    if (density_g_cm3 && *density_g_cm3 > 0.0) {
        tables.Thickness(row).thickness_A =
            DepthText(Thickness_A(*total, *density_g_cm3, mean_mass_u));
    }
    return true;
}

}  // namespace

std::optional<SlabBeam> EditTimeSlabBeam(const MainParameters& parameters) {
    const std::optional<std::int64_t> z1 = ReadWholeNumber(parameters.Text(MainEdit::Z1Number));
    const std::optional<double> energy = ReadNumber(parameters.Text(MainEdit::Energy));
    const std::optional<double> theta1 = ReadNumber(parameters.Text(MainEdit::Theta1));
    const std::optional<double> theta2 = ReadNumber(parameters.Text(MainEdit::Theta2));
    if (!z1 || !energy || !theta1 || !theta2 || *energy < kMinimumEnergy_keV) return std::nullopt;
    return SlabBeam{static_cast<int>(*z1), *energy, *theta1, *theta2};
}

double RoughDensity_g_cm3(double mean_mass_u) {
    return mean_mass_u * kRoughAtomDensity_atoms_cm3 * kLegacyRoughGramsPerAmu_1_66;
}

bool CalcLayerSlabs(TargetTables& tables, int row, const std::optional<SlabBeam>& beam,
                    const DensityList& density_list) {
    if (!beam || !tables.IsLayerRow(row)) return false;
    if (LayerFirstAmountSum(tables, row) == 0.0) return false;
    const std::optional<double> mean_mass_u = LayerMeanMass(tables, row);
    if (!mean_mass_u) return false;
    EstimateDensity(tables, row, *mean_mass_u, density_list);
    const std::optional<double> density_g_cm3 = ReadNumber(tables.Thickness(row).density_g_cm3);
    if (tables.Unit() == DepthUnit::Atoms) {
        return ThicknessInAtomsMode(tables, row, *mean_mass_u, density_g_cm3);
    }
    if (!density_g_cm3) return false;
    return DivideInAngstromMode(tables, row, *mean_mass_u, *density_g_cm3, *beam);
}

void ShowAutomaticSlabs(TargetTables& tables, const std::optional<SlabBeam>& beam,
                        std::optional<double> slab_energy_limit_keV) {
    if (!beam || !slab_energy_limit_keV || tables.Unit() == DepthUnit::Atoms) return;
    RunSlabPlan plan;
    try {
        plan = PlanRunSlabs(tables, *beam, SlabChoice{true, slab_energy_limit_keV});
    } catch (const ValueError&) {
        return;  // a value still being typed
    }
    for (int row = 0; row < tables.LayerCount(); ++row) {
        const RunLayerSlabs& layer = plan.layers[static_cast<std::size_t>(row)];
        if (LayerFirstAmountSum(tables, row) == 0.0) continue;
        LayerSlabs& slabs = tables.Slabs(row);
        slabs.slab_thickness = DepthText(layer.slab_thickness);
        slabs.slab_count = FormatInteger(layer.slab_count);
        slabs.total = DepthText(static_cast<double>(layer.slab_count) * layer.slab_thickness);
    }
}

void CalcAllSlabs(TargetTables& tables, const std::optional<SlabBeam>& beam,
                  const DensityList& density_list) {
    for (int row = 0; row < tables.LayerCount(); ++row) {
        CalcLayerSlabs(tables, row, beam, density_list);
    }
    // The mass list follows the element list, which the slab values do not
    // touch: one rebuild after all layers gives what a rebuild after each
    // layer gave, in time linear in the layers.
    RebuildMassList(tables);
}

std::optional<double> ElementArealDensity(const TargetTables& tables, int column, int row) {
    const std::optional<double> amount = tables.Composition(column, row).FirstAmount();
    if (!amount) return std::nullopt;
    const double amount_sum = LayerFirstAmountSum(tables, row);
    if (amount_sum == 0.0) return 0.0;
    const std::optional<double> layer_total = ReadNumber(tables.Slabs(row).total);
    if (!layer_total) return std::nullopt;
    return *amount / amount_sum * *layer_total;
}

std::optional<std::string> CompositionHint(const TargetTables& tables, int column, int row) {
    const ElementCell cell = tables.Composition(column, row);
    const std::optional<double> amount = cell.FirstAmount();
    if (!amount || *amount == 0.0) return std::nullopt;
    const std::optional<double> areal_density = ElementArealDensity(tables, column, row);
    if (!areal_density) return std::nullopt;
    std::string hint = cell.IsGradient() ? "Wrong value since gradient! " : "";
    hint += cell.name + " (" + FormatInteger(row + 1) + "," + FormatInteger(column) +
            ") : " + FormatFixed(*areal_density, kHintDecimals) + " E15atoms/cm2";
    return hint;
}

bool UpdateSlabTotal(LayerSlabs& slabs) {
    const std::optional<double> total = TypedSlabTotal(slabs);
    if (!total) return false;
    slabs.total = FormatGeneral(*total);
    return true;
}

std::string RoughDensityNote(const TargetTables& tables, int row) {
    const std::optional<double> mean_mass_u = LayerMeanMass(tables, row);
    std::string composition;
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        const ElementCell cell = tables.Composition(column, row);
        if (cell.IsEmpty()) continue;
        if (!composition.empty()) composition += ", ";
        composition += tables.Cell(ElementGrid::Composition, column, row);
    }
    std::string note = "the density of layer " + FormatInteger(row + 1) + " (" + composition +
                       "), " + tables.Thickness(row).density_g_cm3 +
                       " g/cm3, is an estimate: 5.5E22 atoms/cm3 of the mean atomic mass";
    if (mean_mass_u) {
        note += ' ';
        note += FormatFixed(*mean_mass_u, kHintDecimals);
        note += " u";
    }
    return note +
           "; the material is in neither the density list nor the density table. Type the "
           "density (or add the material to the density list) for a right thickness in A.";
}

std::vector<std::string> RoughDensityWarnings(const TargetTables& tables) {
    std::vector<std::string> warnings;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        if (tables.Thickness(row).density_flag != kRoughDensityFlag) continue;
        if (LayerDensityQuery(tables, row).empty()) continue;
        warnings.push_back("Warning: " + RoughDensityNote(tables, row));
    }
    return warnings;
}

}  // namespace korvane
