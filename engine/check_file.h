#pragma once

#include <ostream>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Writes the record of what the input reader understood ("strag.chk"):
// options, beam, columns, every slab, geometry and detector parameters.
void write_check_lines(const EngineState& state, std::ostream& out);

// Writes "strag.chk" in the working folder, replacing it. The depth files
// of the element columns follow it (their writer is a separate step).
void write_check_file(const RunContext& context, const EngineState& state);

}  // namespace sintrel
