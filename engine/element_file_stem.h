#pragma once

#include <array>
#include <string>

#include "engine/engine_state.h"

namespace sintrel {

// The name stem of an element column's result and depth files: the column's
// Z (truncated) in at least two digits ("08", "14"), followed by "a", "b",
// ... in column order only when the same Z fills more than one column
// ("14a", "08", "14b"). column_index is 0-based and must name a non-empty
// column (std::invalid_argument otherwise).
std::string element_file_stem(const std::array<ElementColumn, kMaxColumns>& columns,
                              int column_index);

}  // namespace sintrel
