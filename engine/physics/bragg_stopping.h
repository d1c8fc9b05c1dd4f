#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "engine/engine_limits.h"
#include "engine/lazy_array.h"
#include "engine/physics/step_loss_bound.h"
#include "engine/physics/stopping_table.h"

namespace sintrel {

struct SlabTable;

// Bragg's rule tabulated once per distinct slab composition: on every energy
// of the stopping grid, the sum over the columns whose fraction exceeds 1E-5
// of fraction x coefficient x the element's tabulated stopping. Linear
// interpolation is linear in the tabulated values, so interpolating the sum
// gives the sum of the interpolated elements (to rounding) at the cost of
// one logarithm instead of one per element. Built once per run, before the
// energy-loss passes; the passes only read it.
struct BraggStoppingTable {
    bool built = false;
    // Index into `sums` of each slab (slab k at index k - 1).
    LazyArray<int, kMaxSlabs> composition_of_slab;
    // eV/(1E15 atoms/cm2) at the grid energies, one row per distinct
    // composition (neighbouring or not) of the target.
    std::vector<std::array<double, kStoppingGridIntervals + 1>> sums;
    // Per row, the most energy one step can lose per unit path
    // (step_loss_rate_bound, in the rows' units); filled by
    // tabulate_target_stopping, empty until then (no bound known).
    std::vector<StepLossRateBound> step_loss_rate_bound;
};

// Finds the distinct compositions of the target's slabs and tabulates their
// Bragg sums. Every element of the target must already be in the stopping
// table (each column whose fraction exceeds 1E-5 in some slab).
// Without a stopping grid (no slab holds an element) the table stays unbuilt.
void tabulate_bragg_stopping(const StoppingState& state, const StoppingColumns& columns,
                             const SlabTable& slabs, BraggStoppingTable& bragg);

// Whether tabulated_slab_stopping answers energy_keV from the table: then it
// has no side effect (no model call, no range warning).
inline bool in_tabulated_range(const BraggStoppingTable& bragg, const StoppingState& state,
                               double energy_keV) {
    // Written so that a NaN energy is out of range.
    return bragg.built && energy_keV >= state.table.cutoff_keV && energy_keV <= state.table.top_keV;
}

// One row of the Bragg table at energy_keV, which must lie in the table's
// range (in_tabulated_range): linear in the row's values between the grid
// energies, which are evenly spaced in ln E.
inline double interpolate_bragg_row(const std::array<double, kStoppingGridIntervals + 1>& row,
                                    const StoppingTable& table, double energy_keV) {
    const double u = std::log(energy_keV * table.inverse_cutoff_per_keV) * table.index_scale;
    const int i = static_cast<int>(u);
    if (i >= kStoppingGridIntervals) return row[kStoppingGridIntervals];
    const double f = u - i;
    return (1.0 - f) * row[i] + f * row[i + 1];
}

// slab_stopping with the fractions of slab `slab_index` (0-based): the
// answer outside the table.
double direct_slab_stopping(StoppingState& state, const StoppingSetup& setup,
                            const StoppingColumns& columns, const SlabTable& slabs, int slab_index,
                            double energy_keV);

// Bragg's rule for slab `slab_index` (0-based) at energy_keV,
// eV/(1E15 atoms/cm2): the same value as slab_stopping with the slab's
// fractions. Outside the grid (and before the table is built) it is
// slab_stopping itself, which gives 0 and prints the range warnings.
// Inline: the exit walks call it at every step.
inline double tabulated_slab_stopping(const BraggStoppingTable& bragg, StoppingState& state,
                                      const StoppingSetup& setup, const StoppingColumns& columns,
                                      const SlabTable& slabs, int slab_index, double energy_keV) {
    // A NaN energy also takes the direct path (and its warning).
    if (!in_tabulated_range(bragg, state, energy_keV)) [[unlikely]] {
        return direct_slab_stopping(state, setup, columns, slabs, slab_index, energy_keV);
    }
    return interpolate_bragg_row(bragg.sums[bragg.composition_of_slab[slab_index]], state.table,
                                 energy_keV);
}

}  // namespace sintrel
