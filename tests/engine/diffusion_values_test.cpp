#include "engine/diffusion_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sintrel {
namespace {

struct LayerSpec {
    int slabs;
    std::optional<double> ruler_value;
};

// The diffusion values of all slabs of a table built from the layers.
std::vector<double> resolved(const std::vector<LayerSpec>& layers) {
    auto table = std::make_unique<SlabTable>();
    int slab = 0;
    for (const LayerSpec& layer : layers) {
        table->layers[table->layer_count++] =
            LayerRange{slab, slab + layer.slabs, layer.ruler_value};
        slab += layer.slabs;
    }
    table->slab_count = slab;
    resolve_diffusion_values(*table);
    std::vector<double> values;
    for (int index = 0; index < slab; ++index)
        values.push_back(table->slabs[index].diffusion_1e15_atoms_cm2);
    return values;
}

TEST(DiffusionValues, SpreadBetweenTheLayerAnchors) {
    using V = std::vector<double>;
    // No values: no diffusion.
    EXPECT_EQ(resolved({{2, std::nullopt}, {3, std::nullopt}}), (V{0, 0, 0, 0, 0}));
    // Two layers, the first with v: the whole target at v.
    EXPECT_EQ(resolved({{2, 3.0}, {3, std::nullopt}}), (V{3, 3, 3, 3, 3}));
    // Three layers with 4 and 10: flat at 4, rising linearly to 10 through the
    // second layer, flat at 10 in the third.
    EXPECT_EQ(resolved({{2, 4.0}, {4, 10.0}, {2, std::nullopt}}), (V{4, 4, 4, 6, 8, 10, 10, 10}));
    // A one-slab middle layer takes the later anchor's value.
    EXPECT_EQ(resolved({{1, 2.0}, {1, 5.0}, {2, 7.0}}), (V{2, 5, 5, 5}));
    // The value on the END ruler is not used; one layer has no diffusion.
    EXPECT_EQ(resolved({{3, 6.0}}), (V{0, 0, 0}));
    EXPECT_EQ(resolved({{2, std::nullopt}, {2, 6.0}}), (V{0, 0, 0, 0}));
    // A single slab keeps its own ruler value.
    EXPECT_EQ(resolved({{1, 1.5}}), (V{1.5}));
    EXPECT_EQ(resolved({{1, std::nullopt}}), (V{0}));
}

}  // namespace
}  // namespace sintrel
