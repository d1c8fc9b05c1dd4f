#pragma once

#include <optional>

#include "engine/energy_scale.h"

namespace sintrel {

// A beam or exit direction of a close-encounter file header: polar angle from
// the surface normal and azimuth, in degrees.
struct PclDirection {
    double polar_deg = 0.0;
    double azimuth_deg = 0.0;
};

// The beam geometry taken from the headers of the close-encounter files, and
// the values the run log shows of it.
struct PclGeometry {
    double incident_angle_rad = 0.0;
    double emergent_angle_rad = 0.0;  // the run's emergent angle
    // Shown in the log only; the calculation uses pi - incident - emergent.
    double shown_scattering_angle_rad = 0.0;
    double shown_theta1_deg = 0.0;
    double shown_phi1_deg = 0.0;
    double shown_theta2_deg = 0.0;  // the emergent angle before the CAICISS rule
    double shown_phi2_deg = 0.0;
};

// The incident angle is the incoming polar angle. With an outgoing direction
// the emergent angle is its polar angle, negative when the two azimuths lie
// within 10 degrees of each other (beam and detector on the same side of the
// normal, so the in-plane scattering angle is pi - incident + |emergent|);
// the shown scattering angle is the angle between the two directions. Without
// one the emergent angle of the input file stays (both angles change sign
// when their sum is negative). In CAICISS mode the detector looks back along
// the beam: the emergent angle is 1 degree minus the incident angle, and the
// scattering angle is 179 degrees.
PclGeometry pcl_geometry(const PclDirection& incoming, const std::optional<PclDirection>& outgoing,
                         double input_emergent_angle_rad, SpectrometerMode mode);

// The smaller angle between two azimuths (degrees, 0 to 180).
double azimuth_separation_deg(double first_deg, double second_deg);

}  // namespace sintrel
