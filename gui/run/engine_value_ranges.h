#pragma once

#include "gui/run/strag_dat_writer.h"

// The ranges within which the engine's input reader accepts each number
// (engine/input_limits.h), applied to the values the engine input is made
// from, each in the form the file carries it (typed text, fixed decimals,
// the slab division). A value the engine would refuse on reading is refused
// here, before the engine starts, with a message that names the main-window
// field, the per-element list or the layer where it is typed.
namespace korvane {

// Throws ValueError for the first value outside its range. Values that are
// not numbers are left to the writer's own checks.
void CheckEngineValueRanges(const StragDatInput& input);

}  // namespace korvane
