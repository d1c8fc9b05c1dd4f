#pragma once

#include "engine/engine_state.h"
#include "engine/run_result.h"

namespace sintrel {

// Book-keeping of the isotope-layer buffer during the slab pass of one
// isotope (layer-by-layer mode). The slab pass calls, in this order:
//   clear_isotope_layer_buffer          at the start of the isotope pass;
//   per processed slab:
//     flush_isotope_layer_buffer        if the slab is the first slab of an
//                                       input layer (is_first_slab_of_layer);
//     add_slab_to_isotope_layer_buffer  with the slab's contribution;
//   finish_isotope_layer_buffer         after the last slab.
// So the isotope blocks are one block per input layer that contributed
// counts (a skipped first slab lets its layer join the block before) and
// one block, possibly empty, at the end of every pass.

void clear_isotope_layer_buffer(SpectrumStore& spectra);

// Adds the slab contribution (channels slab_first_channel .. slab_last_channel
// of the contribution buffer, cut to the buffer's channels 0 .. 8191) into
// the isotope-layer buffer and the added amounts into its running sum.
void add_slab_to_isotope_layer_buffer(SpectrumStore& spectra);

// True when slab_index (0-based) is the first slab of one of the input layers.
bool is_first_slab_of_layer(const SlabTable& table, int slab_index);

// Before a layer's first slab is added: keeps the buffer as one block of the
// column when its running sum is not 0, then clears the buffer and its sum.
void flush_isotope_layer_buffer(EngineState& state, ColumnSpectra& column);

// After the last slab of the pass: keeps the buffer as one block (possibly
// empty), then clears it.
void finish_isotope_layer_buffer(EngineState& state, ColumnSpectra& column);

}  // namespace sintrel
