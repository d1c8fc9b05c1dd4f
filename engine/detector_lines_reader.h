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
// path in cm, and the effective resolution is chosen by the mode. Every
// number is checked against its range (input_limits.h); a value outside it,
// or a word that is no number, throws EngineStop naming the file, the line
// and the field (the lines with a help text of their own keep it). The end of
// the file lets FreeFormatError through. Without close-encounter files an
// emergent angle of 90 degrees or more is reported on the log
// (exit_angle_warning.h); the reading goes on.
void read_detector_lines(FreeFormatReader& reader, const RunContext& context, EngineState& state);

}  // namespace sintrel
