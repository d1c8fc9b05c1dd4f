#pragma once

#include <string_view>

#include "gui/model/target_tables.h"

namespace korvane {

// What the user calls each per-element list of the target window, for the
// error messages of the engine input's writer, its range checks and the
// run-input builder ("stopping power correction", "isotope mass", ...).
std::string_view ElementListLabel(ElementList list);

}  // namespace korvane
