#pragma once

#include "engine/energy_scale.h"
#include "engine/physics/charge_fraction.h"
#include "engine/physics/slab_contribution.h"
#include "engine/physics/sub_angles.h"
#include "engine/run_options.h"

namespace sintrel {

// Typed views of the option words that the physics switches on, in the
// physics' own types. They throw std::logic_error for a word that is not one
// of the option's choices (only possible before the mode defaults).
SpectrometerMode spectrometer_mode(const RunOptions& options);
ChargeTreatment charge_treatment(const RunOptions& options);
PeakShape peak_shape(const RunOptions& options);
SolidAngleTreatment solid_angle_treatment(const RunOptions& options);

}  // namespace sintrel
