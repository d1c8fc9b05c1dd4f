#pragma once

#include "engine/engine_state.h"
#include "engine/free_format_reader.h"
#include "engine/run_context.h"

namespace sintrel {

// Reads the lines after the layer table: the two angles, the detector and
// spectrometer parameters of each mode, the close-encounter and cut-off
// parameters, the straggling line, the dose line, and the three optional
// lines (detector distance and diameter, pile-up fraction, raw-data file
// name). Angles are stored in radians, ns per channel in seconds, the flight
// path in cm, and the effective resolution is chosen by the mode. Throws
// EngineStop with the help text of a line that is read with checking; lets
// FreeFormatError through for the others.
void read_detector_lines(FreeFormatReader& reader, const RunContext& context, EngineState& state);

}  // namespace sintrel
