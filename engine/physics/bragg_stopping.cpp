#include "engine/physics/bragg_stopping.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/engine_state.h"

namespace sintrel {

namespace {

using Fractions = std::array<double, kMaxColumns>;

void tabulate_composition(const StoppingTable& table, const StoppingColumns& columns,
                          const Fractions& fractions,
                          std::array<double, kStoppingGridIntervals + 1>& sum) {
    sum.fill(0.0);
    for (int j = 0; j < kMaxColumns; ++j) {
        if (!(fractions[j] > kMinStoppingFraction)) continue;
        const int slot = table.slot_of_z2[static_cast<int>(columns.z2[j])];
        if (slot == 0) {
            throw std::logic_error("Bragg table: column " + std::to_string(j + 1) +
                                   " has no stopping table");
        }
        const auto& element = table.values[slot - 1];
        const double weight = fractions[j] * columns.stopping_coefficient[j];
        for (int i = 0; i <= kStoppingGridIntervals; ++i) sum[i] += weight * element[i];
    }
}

}  // namespace

void tabulate_bragg_stopping(const StoppingState& state, const StoppingColumns& columns,
                             const SlabTable& slabs, BraggStoppingTable& bragg) {
    bragg.built = false;
    bragg.sums.clear();
    bragg.step_loss_rate_bound.clear();
    const StoppingTable& table = state.table;
    // Without a grid no slab holds an element: the direct sum answers.
    if (!table.built) return;
    std::map<Fractions, int> index_of_composition;
    for (int k = 0; k < slabs.slab_count; ++k) {
        const Fractions& fractions = slabs.slabs[k].composition;
        const auto [found, added] =
            index_of_composition.try_emplace(fractions, static_cast<int>(bragg.sums.size()));
        if (added) {
            bragg.sums.emplace_back();
            tabulate_composition(table, columns, fractions, bragg.sums.back());
        }
        bragg.composition_of_slab[k] = found->second;
    }
    bragg.built = true;
}

double direct_slab_stopping(StoppingState& state, const StoppingSetup& setup,
                            const StoppingColumns& columns, const SlabTable& slabs, int slab_index,
                            double energy_keV) {
    return slab_stopping(state, setup, columns, slabs.slabs[slab_index].composition, energy_keV);
}

}  // namespace sintrel
