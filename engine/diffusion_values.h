#pragma once

#include "engine/engine_state.h"

namespace sintrel {

// Spreads the diffusion values of the layers' ruler lines over the slabs.
// The last slab of every layer is an anchor carrying its ruler value (0 where
// the ruler gives none); the slabs of the first layer take the first anchor's
// value; between two anchors the value runs linearly with the slab number,
// from the earlier anchor's value at the slab after it to the later anchor's
// value at the later anchor. The last layer keeps the value of the anchor
// before it: the value on the "END" ruler is not used, and a one-layer target
// has no diffusion. A target of a single slab keeps its own ruler value.
void resolve_diffusion_values(SlabTable& table);

}  // namespace sintrel
