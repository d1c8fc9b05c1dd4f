#include "engine/physics/sub_angles.h"

#include <cmath>

#include "engine/engine_stop.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

constexpr double kHalfPi = kPi / 2.0;
constexpr int kStripsEachSide = 5;  // strips m = -5 .. 5
constexpr int kStripCount = 2 * kStripsEachSide + 1;

void require_disc_geometry(const DetectorGeometry& g) {
    if (!(g.sample_detector_distance > 0.0) || !(g.detector_radius >= 0.0)) {
        throw EngineStop({"Input Error!", " MODE of large solid angle(LSLDANG) was specified.",
                          " However, the length between sample and detector must be positive",
                          " and the detector diameter must not be negative."});
    }
}

}  // namespace

double ion_count_factor(double dose_microcoulomb, double detection_efficiency) {
    return dose_microcoulomb * kCoulombPerMicrocoulomb / kElementaryCharge_C *
           kBarnTimes1e15AtomsCm2 * detection_efficiency;
}

double disc_segment_area(double y, double radius) {
    const double disc_area = kPi * radius * radius;
    if (y <= -radius) return disc_area;
    if (y >= radius) return 0.0;
    const double half_chord = std::sqrt(radius * radius - y * y);
    return radius * radius * std::atan2(-y, half_chord) + kHalfPi * radius * radius -
           y * half_chord;
}

DetectorSubAngles build_sub_angles(SolidAngleTreatment treatment, const DetectorGeometry& g) {
    DetectorSubAngles list;
    if (treatment == SolidAngleTreatment::SinglePoint) {
        list.entries[0] = {g.emergent_angle_rad, g.solid_angle_sr * g.ion_count_factor};
        list.count = 1;
        return list;
    }
    require_disc_geometry(g);
    const double ld = g.sample_detector_distance;
    const double rd = g.detector_radius;
    const double scattering_angle = kPi - g.incident_angle_rad - g.emergent_angle_rad;
    const double strip_angle = 2.0 * std::atan(rd / ld) / kStripCount;
    const double strip_height = 2.0 * rd / kStripCount;
    // Height on the detector where the exit direction grazes the surface.
    const double grazing_height = ld * std::tan(g.emergent_angle_rad - kHalfPi);
    const double ld_squared = ld * ld;

    for (int m = -kStripsEachSide; m <= kStripsEachSide; ++m) {
        const double y_low = (m - 0.5) * strip_height;
        const double y_high = (m + 0.5) * strip_height;
        double solid_angle_sr = 0.0;
        double strip_scattering_angle = 0.0;
        if (g.emergent_angle_rad - strip_angle * (m - 0.5) < kHalfPi) {
            solid_angle_sr =
                (disc_segment_area(y_low, rd) - disc_segment_area(y_high, rd)) / ld_squared;
            strip_scattering_angle = scattering_angle + m * strip_angle;
        } else if (g.emergent_angle_rad - strip_angle * (m + 0.5) < kHalfPi) {
            solid_angle_sr =
                (disc_segment_area(grazing_height, rd) - disc_segment_area(y_high, rd)) /
                ld_squared;
            strip_scattering_angle =
                scattering_angle + std::atan(((y_high + grazing_height) / 2.0) / ld);
            // The strip edges are set by angle, the areas by height: near a
            // strip edge the grazing height can lie above the whole strip.
            if (!(solid_angle_sr > 0.0)) continue;
        } else {
            continue;  // hidden behind the sample surface
        }
        list.entries[list.count++] = {kPi - g.incident_angle_rad - strip_scattering_angle,
                                      solid_angle_sr * g.ion_count_factor};
    }
    return list;
}

}  // namespace sintrel
