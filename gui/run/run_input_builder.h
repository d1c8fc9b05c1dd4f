#pragma once

#include "engine/run_input.h"
#include "gui/run/strag_dat_writer.h"

// The engine's run description made in memory from the main window's
// parameters, the target and its slab division, for work that runs the
// engine in this program (fitting, scripting) rather than through the
// engine input file.
namespace korvane {

// Gives exactly the RunInput that writing the engine input file from the same
// values (WriteStragDat) and reading it with the engine's reader gives: every
// value is rounded as the file's fixed number formats round it and read by
// the engine's own number readers. The file names no measured spectrum and
// no close-encounter files, so the result names none either.
//
// Throws ValueError, as StragDatText does, for a value the engine reads as a
// number that is not one, an element name without an element symbol and the
// layer values the file cannot hold; and ValueError too for what the engine
// would refuse on reading: an element beyond the isotope table, a layer
// without slabs, more slabs than the engine holds, an EMG peak shape with an
// EMG ratio of 0, and (as StragDatText) a value outside the engine's range
// for it or a line longer than the engine reads. Throws std::invalid_argument for more than ten
// elements or a slab division without one entry per layer.
sintrel::RunInput BuildRunInput(const StragDatInput& input);

}  // namespace korvane
