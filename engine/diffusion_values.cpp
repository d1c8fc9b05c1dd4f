#include "engine/diffusion_values.h"

namespace sintrel {

namespace {

double anchor_value(const LayerRange& layer) {
    return layer.ruler_diffusion_1e15_atoms_cm2.value_or(0.0);
}

void fill(SlabTable& table, int first_slab, int end_slab, double value) {
    for (int slab = first_slab; slab < end_slab; ++slab)
        table.slabs[slab].diffusion_1e15_atoms_cm2 = value;
}

}  // namespace

void resolve_diffusion_values(SlabTable& table) {
    if (table.slab_count == 1) {
        table.slabs[0].diffusion_1e15_atoms_cm2 = anchor_value(table.layers[0]);
        return;
    }
    fill(table, 0, table.slab_count, 0.0);
    if (table.layer_count < 2) return;

    const LayerRange& first_layer = table.layers[0];
    fill(table, first_layer.first_slab, first_layer.end_slab, anchor_value(first_layer));
    for (int layer = 1; layer < table.layer_count; ++layer) {
        const LayerRange& previous = table.layers[layer - 1];
        const LayerRange& current = table.layers[layer];
        const double start_value = anchor_value(previous);
        const bool last_layer = layer == table.layer_count - 1;
        if (last_layer) {
            fill(table, current.first_slab, current.end_slab, start_value);
            continue;
        }
        // Linear from the slab after the earlier anchor to the later anchor.
        const double end_value = anchor_value(current);
        const int steps = current.slab_count() - 1;
        for (int k = 0; k < current.slab_count(); ++k) {
            const double fraction = steps == 0 ? 1.0 : static_cast<double>(k) / steps;
            table.slabs[current.first_slab + k].diffusion_1e15_atoms_cm2 =
                start_value + (end_value - start_value) * fraction;
        }
    }
}

}  // namespace sintrel
