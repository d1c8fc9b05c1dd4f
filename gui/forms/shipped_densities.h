#pragma once

#include "gui/model/material_densities.h"

namespace korvane {

// The table of material densities built into the program (from
// data/material-densities.dat). Throws MaterialTableError when it cannot be
// read, which is a fault of the build.
MaterialDensities ShippedMaterialDensities();

}  // namespace korvane
