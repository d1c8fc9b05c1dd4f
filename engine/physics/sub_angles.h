#pragma once

#include <array>
#include <span>

namespace sintrel {

// The detector as one point at the nominal exit angle ("ONESLD") or as a
// disc cut into 11 strips, each with its own exit angle and solid angle
// ("LSLDANG").
enum class SolidAngleTreatment { SinglePoint, LargeDisc };

inline constexpr int kMaxSubAngles = 11;

// One detector strip: its exit angle (radians from the surface normal) and
// its yield factor (ions x 1E-9 x efficiency x solid angle).
struct DetectorSubAngle {
    double emergent_angle_rad = 0.0;
    double yield_factor = 0.0;
};

struct DetectorSubAngles {
    std::array<DetectorSubAngle, kMaxSubAngles> entries{};
    int count = 0;
    std::span<const DetectorSubAngle> view() const {
        return std::span<const DetectorSubAngle>(entries.data(), static_cast<std::size_t>(count));
    }
};

struct DetectorGeometry {
    double incident_angle_rad = 0.0;
    double emergent_angle_rad = 0.0;
    double sample_detector_distance = 0.0;  // Ld, any length unit
    double detector_radius = 0.0;           // Rd, the same unit as Ld
    double solid_angle_sr = 0.0;            // Omega, for the single point
    double ion_count_factor = 0.0;          // N: ions x 1E-9 x efficiency
};

// N = Q x 1E-6 / 1.602E-19 x 1E-9 x efficiency: incident ions of a dose of Q
// microcoulomb, times the 1E-9 that joins barn with 1E15 atoms/cm2.
double ion_count_factor(double dose_microcoulomb, double detection_efficiency);

// Area of the part of a disc of radius Rd beyond the chord at height y
// (towards +y): pi Rd^2 for y <= -Rd, 0 for y >= Rd.
double disc_segment_area(double y, double radius);

// The sub-angle list. ONESLD: one entry (theta2, Omega x N). LSLDANG: strips
// m = -5 to 5 of height 2 Rd / 11; strips that look out above the sample
// surface get their full solid angle, the strip cut by the surface plane the
// part above it, hidden strips no entry. A strip whose visible part comes
// out empty is hidden as well. LSLDANG needs Ld > 0 and Rd >= 0, else the
// run stops (EngineStop).
DetectorSubAngles build_sub_angles(SolidAngleTreatment treatment, const DetectorGeometry& geometry);

}  // namespace sintrel
