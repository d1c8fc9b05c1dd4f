#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/main_parameters.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/target_tables.h"

// The engine input file "strag.dat", written from the main window's
// parameters, the target and its slab division for the run.
namespace korvane {

inline constexpr std::string_view kStragDatFileName = "strag.dat";

struct StragDatInput {
    const MainParameters& parameters;
    const TargetTables& target;
    // The slab division of every layer (PlanRunSlabs).
    const RunSlabPlan& slabs;
    // The element list of the target (CollectElements), at most ten names;
    // element k fills column k of every per-element line.
    const std::vector<std::string>& elements;
};

// The beam values the slab division needs before the file is built: the
// ion's Z1 (a whole number), the energy and the two angles. Throws ValueError
// naming the first that is not a number.
void CheckBeamValues(const MainParameters& parameters);

// The whole file as text. Throws ValueError naming the field when a value the
// engine reads as a number is not one (the ion's Z1 must be a whole number),
// when a value lies outside the range the engine accepts for it
// (CheckEngineValueRanges), when the values of a line would make it longer
// than the engine reads (EngineInputLine), when an element name has no known
// element symbol, and for the layer values StragDatLayerLines refuses; throws
// std::invalid_argument when more than ten elements are given.
std::string StragDatText(const StragDatInput& input);

// Writes the file. The text is complete before anything is written, and it
// goes to a temporary file in the same folder that then replaces the file,
// so a refused value or a failed write never leaves a half-written file.
// Throws ValueError as StragDatText, and std::filesystem::filesystem_error
// when the file cannot be written.
void WriteStragDat(const std::filesystem::path& path, const StragDatInput& input);

}  // namespace korvane
