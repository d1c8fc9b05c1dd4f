#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gui/model/target_tables.h"

// The element list of the target and the per-element lists that follow it.
namespace korvane {

// The engine takes this many element columns; further names are left out.
inline constexpr std::size_t kMaxTargetElements = 10;

// The distinct element names of the target: element columns from left to
// right and, within a column, layers from top to bottom, each name the first
// time it occurs; at most kMaxTargetElements names.
std::vector<std::string> CollectElements(const TargetTables& tables);

// Each rebuild rewrites its list(s) with one row per name of the element
// list, in that order. A name already present keeps its value (the
// charge-exchange lists take the four values of the row where the name
// stands in the equilibrium list); a new name gets the default. Numeric
// values are written with three decimals ("1.000"); a value that is not a
// number is kept as it stands. The mass list keeps its texts.
void RebuildStopCorre(TargetTables& tables);
void RebuildStrgCorre(TargetTables& tables);
void RebuildChExc(TargetTables& tables);
void RebuildMassList(TargetTables& tables);
// The four rebuilds.
void RebuildElementLists(TargetTables& tables);

// The value a new element gets in a list.
std::string DefaultListValue(ElementList list);

}  // namespace korvane
