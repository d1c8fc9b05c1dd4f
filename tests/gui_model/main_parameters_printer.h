#pragma once

#include <ostream>

#include "gui/model/main_parameters.h"

namespace korvane {

// Failure messages show the parameters by value instead of as bytes.
inline void PrintTo(const MainParameters& parameters, std::ostream* out) {
    *out << "{";
    for (std::size_t i = 0; i < kMainEditCount; ++i) *out << '"' << parameters.texts[i] << "\" ";
    *out << "mode " << static_cast<int>(parameters.mode) << " particle "
         << static_cast<int>(parameters.particle) << " straggling "
         << static_cast<int>(parameters.straggling) << " stopping "
         << static_cast<int>(parameters.stopping_power) << " shape "
         << static_cast<int>(parameters.shape) << " cross section "
         << static_cast<int>(parameters.cross_section) << " solid angle mode "
         << static_cast<int>(parameters.solid_angle_mode) << " fraction "
         << static_cast<int>(parameters.fraction) << " pileup "
         << static_cast<int>(parameters.pileup) << " steps "
         << static_cast<int>(parameters.energy_loss_steps) << " STRPROP "
         << parameters.straggling_propagation << "}";
}

}  // namespace korvane
