#pragma once

#include <ostream>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Writes the record of what the input reader understood ("strag.chk"):
// options, beam, columns, every slab, geometry and detector parameters.
void write_check_lines(const EngineState& state, std::ostream& out);

// Writes "strag.chk" in the working folder, replacing it, and then the depth
// files of every non-empty element column into the result folder "spc"
// (write_depth_files).
void write_check_file(const RunContext& context, const EngineState& state);

}  // namespace sintrel
