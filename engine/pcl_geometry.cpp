#include "engine/pcl_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

// Azimuths this close put the incoming and outgoing directions on the same
// side of the surface normal.
constexpr double kSameSideAzimuth_deg = 10.0;
constexpr double kFullTurn_deg = 360.0;
constexpr double kHalfTurn_deg = 180.0;
// CAICISS looks back along the beam: 1 degree off it, scattering angle 179 degrees.
constexpr double kCaicissOffset_rad = 1.0 * kLegacyRadiansPerDegree;
constexpr double kCaicissScatteringAngle_rad = 179.0 * kLegacyRadiansPerDegree;

double radians(double degrees) {
    return degrees * kLegacyRadiansPerDegree;
}
double degrees(double radians) {
    return radians / kLegacyRadiansPerDegree;
}

// The angle between two directions given by polar angle and azimuth.
double angle_between_rad(const PclDirection& first, const PclDirection& second) {
    const double theta1 = radians(first.polar_deg);
    const double theta2 = radians(second.polar_deg);
    const double phi1 = radians(first.azimuth_deg);
    const double phi2 = radians(second.azimuth_deg);
    const double cosine = std::cos(theta1) * std::cos(theta2) +
                          std::sin(theta1) * std::sin(theta2) *
                              (std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2));
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

}  // namespace

double azimuth_separation_deg(double first_deg, double second_deg) {
    const double separation = std::fmod(std::fabs(first_deg - second_deg), kFullTurn_deg);
    return separation > kHalfTurn_deg ? kFullTurn_deg - separation : separation;
}

PclGeometry pcl_geometry(const PclDirection& incoming, const std::optional<PclDirection>& outgoing,
                         double input_emergent_angle_rad, SpectrometerMode mode) {
    const bool caiciss = mode == SpectrometerMode::Caiciss;
    PclGeometry geometry;
    geometry.incident_angle_rad = radians(incoming.polar_deg);
    geometry.shown_phi1_deg = incoming.azimuth_deg;

    if (outgoing) {
        geometry.emergent_angle_rad = radians(outgoing->polar_deg);
        geometry.shown_phi2_deg = outgoing->azimuth_deg;
        geometry.shown_scattering_angle_rad =
            kLegacyStraightAngle_rad - angle_between_rad(incoming, *outgoing);
        if (azimuth_separation_deg(incoming.azimuth_deg, outgoing->azimuth_deg) <=
            kSameSideAzimuth_deg) {
            geometry.emergent_angle_rad = -geometry.emergent_angle_rad;
        }
        if (caiciss) geometry.shown_scattering_angle_rad = kCaicissScatteringAngle_rad;
    } else {
        geometry.emergent_angle_rad = input_emergent_angle_rad;
        geometry.shown_phi2_deg = 0.0;
        if (geometry.incident_angle_rad + geometry.emergent_angle_rad < 0.0) {
            geometry.incident_angle_rad = -geometry.incident_angle_rad;
            geometry.emergent_angle_rad = -geometry.emergent_angle_rad;
        }
        geometry.shown_scattering_angle_rad =
            kLegacyStraightAngle_rad - geometry.incident_angle_rad - geometry.emergent_angle_rad;
        if (caiciss) {
            geometry.shown_scattering_angle_rad = kCaicissScatteringAngle_rad;
            geometry.emergent_angle_rad = kCaicissOffset_rad - geometry.incident_angle_rad;
        }
    }
    geometry.shown_theta1_deg = incoming.polar_deg;
    geometry.shown_theta2_deg = degrees(geometry.emergent_angle_rad);

    if (caiciss) geometry.emergent_angle_rad = kCaicissOffset_rad - geometry.incident_angle_rad;
    return geometry;
}

}  // namespace sintrel
