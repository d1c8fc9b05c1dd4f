#pragma once

#include <string>

#include "fit/parameter_name.h"

// One parameter of a fit: its start value and bounds, and whether the fit
// may change it (a parameter that is not free keeps its start value).
namespace korvane::fit {

struct FitParameter {
    ParameterName name;
    double start = 0.0;
    double min = 0.0;
    double max = 0.0;
    bool free = true;
};

}  // namespace korvane::fit
