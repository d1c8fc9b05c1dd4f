#pragma once

#include <string>

#include "gui/model/main_parameters.h"

namespace korvane {

// The option keywords of the engine input for the main window's choices,
// comma-separated: the mode with its emergent-energy treatment and the
// layer-by-layer spectra, then the cross section, the charge treatment, the
// stopping table, the peak shape, the large-detector and pile-up switches
// when they are on, and the energy-loss choices when they are on ("RK4" or
// "TAYLOR4", "STRPROP"): "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,TAYLOR4,STRPROP".
std::string EngineKeywords(const MainParameters& parameters);

}  // namespace korvane
