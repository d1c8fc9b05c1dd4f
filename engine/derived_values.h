#pragma once

#include "engine/engine_state.h"

namespace sintrel {

// The values derived once the input file is read, in this order: the beam
// geometry (both angles change sign when their sum is negative; scattering
// angle = pi - incident - emergent), the ion count factor of the dose, the
// detector sub-angle list, and the slab compositions normalised to sum 1.
void derive_input_values(EngineState& state);

// Divides every slab's composition by its sum (slabs whose sum is 0 stay).
void normalise_compositions(SlabTable& table);

}  // namespace sintrel
