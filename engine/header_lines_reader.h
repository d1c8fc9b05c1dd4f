#pragma once

#include "engine/engine_state.h"
#include "engine/free_format_reader.h"

namespace sintrel {

// Reads the lines of the input file before the layer table, up to and with
// the "Start" ruler: the keyword line, the beam (energy, Z1 and M1), the
// element columns' Z row and mass row, the ion fraction and charge-exchange
// rows, and the stopping and straggling coefficient rows. Every number is
// checked against its range (input_limits.h) as it is read; a value outside
// it, or a word that is not a number, stops the run with a message naming
// the file, the line and the field. Values that pass read exactly as the
// plain free-format reads did.
void read_header_lines(FreeFormatReader& reader, EngineState& state);

}  // namespace sintrel
