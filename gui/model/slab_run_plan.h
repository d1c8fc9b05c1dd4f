#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/main_parameters.h"
#include "gui/model/number_text.h"
#include "gui/model/slab_division.h"
#include "gui/model/target_tables.h"

// The slab division written into the engine input: computed once more for
// every layer, within the engine's budget of 2500 slabs for the whole target.
namespace korvane {

// Shown when the layer that reaches the slab budget is cut short.
inline constexpr std::string_view kSlabLimitWarning =
    "Warning! Total slab exceed 2500. (see simulation tab)\n\n Please reduce thickness!! \n\n or "
    "move cursor key on the composition tab.\n It hopefully will re-calculate a optimized slab "
    "thickness.";

// The ion for the run. Throws NumberFormatError when Z1 is not a whole
// number or the energy or an angle is not a number.
SlabBeam RunSlabBeam(const MainParameters& parameters);

struct RunLayerSlabs {
    double slab_thickness = 0.0;  // 1E15 atoms/cm2
    std::int64_t slab_count = 0;  // 0: no slab left for this layer
    // The layer reached the budget (running total + its count >= 2500) and
    // got only the slabs that were left.
    bool reaches_limit = false;
    friend bool operator==(const RunLayerSlabs&, const RunLayerSlabs&) = default;
};

struct RunSlabPlan {
    std::vector<RunLayerSlabs> layers;  // one per layer, from the surface
    // The layer that reached the budget and got only the slabs left (show
    // kSlabLimitWarning).
    std::optional<int> capped_layer;
    // Layers that get no slab: the budget was used up before them, or (atoms
    // mode) their typed slabs do not fit into what is left. The run must not
    // start while there is one (show NoSlabsLeftMessage).
    std::vector<int> layers_without_slabs;
    std::int64_t total_slabs = 0;
    // Automatic slabs only: the counts the resolution asked for did not fit
    // the budget and were scaled down (the sum asked for is in
    // wanted_total).
    bool budget_scaled = false;
    std::int64_t wanted_total = 0;

    bool CanRun() const { return layers_without_slabs.empty(); }
};

// SlabsForRun for layer `row`, with `running_total` slabs already given to
// the layers above it. Angstrom mode: the layer's division from its
// thickness and density as they stand (no density estimate), cut to the
// slabs left when the budget is reached (running total + count >= 2500),
// none when nothing is left. Atoms mode: the typed slab thickness and count,
// none when they do not fit into what is left. A layer without amounts (or
// of zero thickness or density) gets one slab of thickness 0.
// Throws ValueError, naming the layer, when a value it needs is not a number.
RunLayerSlabs SlabsForRun(const TargetTables& tables, int row, const SlabBeam& beam,
                          std::int64_t running_total);

// SlabsForRun for every layer from the surface down.
RunSlabPlan PlanRunSlabs(const TargetTables& tables, const SlabBeam& beam);

// How the layers are cut for the run: as computed (or typed) so far, or,
// with `automatic` and a known slab energy limit (SlabEnergyLimit_keV), by
// the detector resolution in Angstrom mode.
struct SlabChoice {
    bool automatic = false;
    std::optional<double> slab_energy_limit_keV;
};

// PlanRunSlabs with the choice. Automatic slabs in Angstrom mode: every
// layer gets ResolutionSlabCount, the counts fitted into the budget by
// FitSlabBudget. Otherwise (atoms mode, no limit) as PlanRunSlabs above.
// Throws as SlabsForRun.
RunSlabPlan PlanRunSlabs(const TargetTables& tables, const SlabBeam& beam,
                         const SlabChoice& choice);

// One warning for each layer whose planned slabs make the ion lose more
// than slab_energy_limit_keV in one slab, naming the layer, its slabs, the
// loss per slab and the slab count that would meet the limit. Layers without
// slabs or atoms are passed over.
std::vector<std::string> CoarseSlabWarnings(const TargetTables& tables, const RunSlabPlan& plan,
                                            const SlabBeam& beam, double slab_energy_limit_keV);

// Told when the automatic counts were scaled down to the budget.
std::string AutoSlabBudgetNote(const RunSlabPlan& plan);

// What the user is told when layers get no slab (rows as in the plan).
std::string NoSlabsLeftMessage(const std::vector<int>& rows);

}  // namespace korvane
