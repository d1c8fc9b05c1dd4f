#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine_state.h"

namespace sintrel {
namespace {

// Layer spectra are created when first written; until then they read as
// spectra without counts, and a created one starts cleared.
TEST(LayerSpectra, CreatedClearedOnFirstWriteAndReadAsEmptyBefore) {
    auto state = make_run_state();
    LayerSpectra& layers = state->spectra.layer;
    const LayerSpectra& read_only = layers;
    EXPECT_EQ(read_only[7][100], 0.0);

    layers[7][100] = -3.5;
    layers[7][101] += -1.0;
    EXPECT_EQ(read_only[7][100], -3.5);
    EXPECT_EQ(read_only[7][101], -1.0);
    EXPECT_EQ(read_only[6][100], 0.0);
    EXPECT_EQ(&layers[7], &read_only[7]);  // one spectrum, not a copy

    // Creating the run's layers keeps what a layer already holds.
    layers.create_layers(60);
    EXPECT_EQ(read_only[7][100], -3.5);
    EXPECT_EQ(read_only[49][8192], 0.0);
}

TEST(LayerSpectra, OnlyTheFirstFiftyLayersExist) {
    auto state = make_run_state();
    LayerSpectra& layers = state->spectra.layer;
    EXPECT_THROW(layers[50], std::out_of_range);
    EXPECT_THROW(layers[-1], std::out_of_range);
    EXPECT_NO_THROW(layers[49]);
}

}  // namespace
}  // namespace sintrel
