#include "engine/exit_angle_warning.h"

#include <cmath>

#include "engine/fortran_format.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

// Grazing exit: the ion's path along the surface.
constexpr double kGrazingAngle_deg = 90.0;

}  // namespace

std::optional<std::string> exit_angle_warning(double emergent_angle_rad) {
    const double angle_deg = std::fabs(emergent_angle_rad) / kLegacyRadiansPerDegree;
    if (!(angle_deg >= kGrazingAngle_deg)) return std::nullopt;
    return (FreeLine() << "Warning. The emergent angle is" << angle_deg
                       << "degrees from the surface normal: at 90 degrees or more the ion "
                          "cannot leave the surface, so the spectra stay empty.")
        .str();
}

void log_exit_angle_warning(double emergent_angle_rad, std::ostream& log) {
    if (const auto line = exit_angle_warning(emergent_angle_rad)) log << *line << "\n";
}

}  // namespace sintrel
