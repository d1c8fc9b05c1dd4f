#pragma once

#include <array>
#include <ostream>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// The mass row of the input file, column by column (amu; 0 for "*"), empty
// columns included: a run description keeps no mass for an empty column.
using MassFields = std::array<double, kMaxColumns>;

// The mass row of a run state's columns (0 for "*" and for an empty column).
MassFields mass_fields_of(const EngineState& state);

// Writes the record of what the input reader understood ("strag.chk"):
// options, beam, columns, every slab, geometry and detector parameters. The
// mass row is `file_mass_fields` when given, else the state's columns'
// (0 for an empty column).
void write_check_lines(const EngineState& state, std::ostream& out,
                       const MassFields* file_mass_fields = nullptr);

// Writes "strag.chk" in the working folder, replacing it, and then the depth
// files of every non-empty element column into the result folder "spc"
// (write_depth_files).
void write_check_file(const RunContext& context, const EngineState& state,
                      const MassFields* file_mass_fields = nullptr);

}  // namespace sintrel
