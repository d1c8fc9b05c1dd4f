#include "engine/isotope_layer_buffer.h"

#include <algorithm>

namespace sintrel {

namespace {

void keep_buffer_block(const EngineState& state, ColumnSpectra& column) {
    column.isotope_blocks.push_back(nonempty_part(state.spectra.isotope_layer.reached_values(),
                                                  last_channel_of_mode(state.options.mode)));
}

}  // namespace

void clear_isotope_layer_buffer(SpectrumStore& spectra) {
    spectra.isotope_layer.clear();
    spectra.isotope_layer_sum = 0.0;
}

void add_slab_to_isotope_layer_buffer(SpectrumStore& spectra) {
    const int first = std::max(spectra.slab_first_channel, 0);
    const int last = std::min(spectra.slab_last_channel, kChannelCount - 1);
    if (first > last) return;
    const auto buffer = spectra.isotope_layer.first(static_cast<std::size_t>(last) + 1);
    const auto contribution = spectra.slab_contribution.first(static_cast<std::size_t>(last) + 1);
    // The sum in a local: the compiler cannot tell that the buffer does not
    // hold it. Added in channel order, as before.
    double sum = spectra.isotope_layer_sum;
    for (int channel = first; channel <= last; ++channel) {
        const double counts = contribution[channel];
        buffer[channel] += counts;
        sum += counts;
    }
    spectra.isotope_layer_sum = sum;
}

bool is_first_slab_of_layer(const SlabTable& table, int slab_index) {
    // Layers follow each other in depth order, so their first slabs rise.
    const auto written = table.layers.reached_values();
    const auto layers =
        written.first(std::min(written.size(), static_cast<std::size_t>(table.layer_count)));
    const auto begin = layers.begin();
    const auto end = layers.end();
    const auto layer =
        std::lower_bound(begin, end, slab_index,
                         [](const LayerRange& range, int slab) { return range.first_slab < slab; });
    return layer != end && layer->first_slab == slab_index;
}

void flush_isotope_layer_buffer(EngineState& state, ColumnSpectra& column) {
    if (state.spectra.isotope_layer_sum != 0.0) keep_buffer_block(state, column);
    clear_isotope_layer_buffer(state.spectra);
}

void finish_isotope_layer_buffer(EngineState& state, ColumnSpectra& column) {
    keep_buffer_block(state, column);
    clear_isotope_layer_buffer(state.spectra);
}

}  // namespace sintrel
