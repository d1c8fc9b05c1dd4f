#pragma once

#include "gui/model/main_parameters.h"

// The two measurement presets: a typical RBS setup (2 MeV He, 160 deg) and a
// typical MEIS setup (100 keV H, 125.26 deg). Each switches the mode and
// rewrites the beam, detector and model parameters; the particle buttons,
// the channel offset, the MEIS resolution text, the pile-up strength and the
// note are kept.
namespace korvane {

void ModeDefaultRBS(MainParameters& parameters);
void ModeDefaultMEIS(MainParameters& parameters);

}  // namespace korvane
