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
    std::unique_ptr<Spectrum>& spectrum = spectra_[checked_layer(index)];
    if (!spectrum) spectrum = std::make_unique<Spectrum>();
    return *spectrum;
}

const Spectrum& LayerSpectra::operator[](int index) const {
    static const Spectrum kNoCounts{};
    const std::unique_ptr<Spectrum>& spectrum = spectra_[checked_layer(index)];
    return spectrum ? *spectrum : kNoCounts;
}

void LayerSpectra::create_layers(int layer_count) {
    const int layers = std::clamp(layer_count, 0, kMaxLayerSpectra);
    for (int index = 0; index < layers; ++index) (*this)[index];
}

}  // namespace sintrel
