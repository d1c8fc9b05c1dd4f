#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace sintrel {

// An ion scattered back toward an emergent angle of 90 degrees or more from
// the surface normal cannot leave the surface: the spectrum stays empty. The
// run goes on (the result is what the geometry gives), but the log says why.
// The warning line for such an angle (radians, either sign); none otherwise.
std::optional<std::string> exit_angle_warning(double emergent_angle_rad);

// Writes that line, when there is one, to the run log.
void log_exit_angle_warning(double emergent_angle_rad, std::ostream& log);

}  // namespace sintrel
