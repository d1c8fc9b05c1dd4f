#pragma once

#include <ostream>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// The input's own geometry rules, applied as the input file is read: the
// target and beam geometry of the close-encounter files when they are named
// (read from those files), else both angles change sign when their sum is
// negative.
void apply_input_geometry(const RunContext& context, EngineState& state);

// The values a run derives from its input, in this order: the scattering
// angle pi - incident - emergent, the ion count factor of the dose, the
// detector sub-angle list, the slab compositions normalised to sum 1, and
// the diffusion of the slab stack, with a "Warning Composition (RDATA)" line
// on `log` for every slab whose compositions no longer add up to 1.
void derive_run_values(EngineState& state, std::ostream& log);

// Divides every slab's composition by its sum (slabs whose sum is 0 stay).
void normalise_compositions(SlabTable& table);

}  // namespace sintrel
