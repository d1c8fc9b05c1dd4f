#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/engine_state.h"

namespace sintrel {

namespace {

int checked_layer(int index) {
    if (index < 0 || index >= kMaxLayerSpectra) {
        throw std::out_of_range("layer spectrum " + std::to_string(index) + " outside 0 to " +
                                std::to_string(kMaxLayerSpectra - 1));
    }
    return index;
}

}  // namespace

Spectrum& LayerSpectra::operator[](int index) {
    return spectra_[checked_layer(index)];
}

const Spectrum& LayerSpectra::operator[](int index) const {
    return spectra_[checked_layer(index)];
}

void LayerSpectra::create_layers(int layer_count) {
    const int layers = std::clamp(layer_count, 0, kMaxLayerSpectra);
    for (int index = 0; index < layers; ++index) spectra_[index].reserve();
}

}  // namespace sintrel
