#pragma once

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// The values derived once the input file is read, in this order: the target
// and beam geometry of the close-encounter files when they are named (else
// both angles change sign when their sum is negative), the scattering angle
// pi - incident - emergent, the ion count factor of the dose, the detector
// sub-angle list, the slab compositions normalised to sum 1, and the
// diffusion of the slab stack (which writes its density files into the
// working folder).
void derive_input_values(const RunContext& context, EngineState& state);

// Divides every slab's composition by its sum (slabs whose sum is 0 stay).
void normalise_compositions(SlabTable& table);

}  // namespace sintrel
