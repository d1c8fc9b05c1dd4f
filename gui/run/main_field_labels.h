#pragma once

#include <string_view>

#include "gui/model/main_parameters.h"

namespace korvane {

// What the user calls each main-window value, for the error messages of the
// engine input's writer and of the run-input builder.
std::string_view FieldLabel(MainEdit edit);

}  // namespace korvane
