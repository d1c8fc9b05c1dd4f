#pragma once

#include <optional>
#include <string>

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

// The same ranges applied where a value is typed, for the window to show at
// once: the message of a main-window value, a layer's density (g/cm3) or its
// diffusion value (1E15 atoms/cm2; row from 0) outside what the engine
// accepts, naming the field or the layer; nothing for a value within its
// range, one that is not a number (left to the checks of a run) and one the
// engine input does not carry.
std::optional<std::string> MainEditRangeProblem(const MainParameters& parameters, MainEdit edit);
std::optional<std::string> DensityRangeProblem(int row, const std::string& density_g_cm3);
std::optional<std::string> DiffusionRangeProblem(int row, const std::string& diffusion);

}  // namespace korvane
