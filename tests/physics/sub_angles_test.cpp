#include "engine/physics/sub_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Segment of a disc beyond the chord at height y, from the circular-segment
// formula R^2 acos(y / R) - y sqrt(R^2 - y^2).
double segment_by_acos(double y, double r) {
    if (y <= -r) return std::numbers::pi * r * r;
    if (y >= r) return 0.0;
    return r * r * std::acos(y / r) - y * std::sqrt(r * r - y * y);
}

DetectorGeometry disc(double emergent_deg, double distance, double radius) {
    DetectorGeometry g;
    g.incident_angle_rad = 10.0 * kDegree;
    g.emergent_angle_rad = emergent_deg * kDegree;
    g.sample_detector_distance = distance;
    g.detector_radius = radius;
    g.solid_angle_sr = 0.002;
    g.ion_count_factor = 31210.98626716605;
    return g;
}

TEST(IonCountFactor, CountsIonsOfTheDoseTimesEfficiency) {
    // 10 uC / 1.602E-19 C x 1E-9 x 0.5
    EXPECT_NEAR(ion_count_factor(10.0, 0.5), 31210.98626716605, 1e-8);
}

TEST(DiscSegmentArea, MatchesTheCircularSegmentFormula) {
    const double r = 7.0;
    for (double y : {-8.0, -7.0, -6.9, -3.5, -1e-9, 0.0, 2.0, 3.5, 6.99, 7.0, 9.0}) {
        EXPECT_NEAR(disc_segment_area(y, r), segment_by_acos(y, r), 1e-12 * r * r) << y;
    }
    EXPECT_NEAR(disc_segment_area(0.0, r), std::numbers::pi * r * r / 2.0, 1e-12);
}

TEST(SubAngles, OnePointDetectorIsTheNominalAngleWithTheWholeSolidAngle) {
    const DetectorGeometry g = disc(30.0, 100.0, 10.0);
    const DetectorSubAngles list = build_sub_angles(SolidAngleTreatment::SinglePoint, g);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].emergent_angle_rad, g.emergent_angle_rad);
    EXPECT_NEAR(list.entries[0].yield_factor, 0.002 * 31210.98626716605, 1e-12);
}

TEST(SubAngles, ElevenStripsOfAFullyVisibleDiscAddUpToItsSolidAngle) {
    const DetectorGeometry g = disc(30.0, 100.0, 10.0);
    const DetectorSubAngles list = build_sub_angles(SolidAngleTreatment::LargeDisc, g);
    ASSERT_EQ(list.count, 11);
    const double strip_angle = 2.0 * std::atan(0.1) / 11.0;
    double total = 0.0;
    for (int j = 0; j < 11; ++j) {
        const int m = j - 5;
        // Strip m looks out m strip angles closer to the surface normal.
        EXPECT_NEAR(list.entries[j].emergent_angle_rad, g.emergent_angle_rad - m * strip_angle,
                    1e-12)
            << m;
        // Strip area between the chords at (m -/+ 0.5) h, h = 2 Rd / 11.
        const double h = 20.0 / 11.0;
        const double area =
            segment_by_acos((m - 0.5) * h, 10.0) - segment_by_acos((m + 0.5) * h, 10.0);
        EXPECT_NEAR(list.entries[j].yield_factor, area / 1e4 * g.ion_count_factor, 1e-12) << m;
        total += list.entries[j].yield_factor;
    }
    EXPECT_NEAR(total, std::numbers::pi * 100.0 / 1e4 * g.ion_count_factor, 1e-10);
}

TEST(SubAngles, NearGrazingExitDropsHiddenStripsAndShortensTheCutOne) {
    // theta2 = 88deg, Rd / Ld = 0.1: strip angle 1.0383deg. Strips m <= -3
    // look below the surface, m = -2 straddles it, m >= -1 are whole.
    const DetectorGeometry g = disc(88.0, 100.0, 10.0);
    const DetectorSubAngles list = build_sub_angles(SolidAngleTreatment::LargeDisc, g);
    ASSERT_EQ(list.count, 8);
    const double h = 20.0 / 11.0;
    const double grazing_height = 100.0 * std::tan(-2.0 * kDegree);
    const double full_strip = segment_by_acos(-2.5 * h, 10.0) - segment_by_acos(-1.5 * h, 10.0);
    const double cut_strip =
        segment_by_acos(grazing_height, 10.0) - segment_by_acos(-1.5 * h, 10.0);
    EXPECT_LT(cut_strip, full_strip);
    EXPECT_NEAR(list.entries[0].yield_factor, cut_strip / 1e4 * g.ion_count_factor, 1e-12);
    // Its angle is that of the middle of its visible part.
    const double scattering = std::numbers::pi - g.incident_angle_rad - g.emergent_angle_rad;
    const double cut_scattering = scattering + std::atan((-1.5 * h + grazing_height) / 2.0 / 100.0);
    EXPECT_NEAR(list.entries[0].emergent_angle_rad,
                std::numbers::pi - g.incident_angle_rad - cut_scattering, 1e-12);
    EXPECT_LT(list.entries[0].emergent_angle_rad, 90.0 * kDegree);
    // Together the strips see the disc above the grazing height.
    double total = 0.0;
    for (const DetectorSubAngle& s : list.view()) total += s.yield_factor;
    EXPECT_NEAR(total, segment_by_acos(grazing_height, 10.0) / 1e4 * g.ion_count_factor, 1e-10);
}

TEST(SubAngles, ADetectorBelowTheSurfaceSeesNothing) {
    const DetectorSubAngles list =
        build_sub_angles(SolidAngleTreatment::LargeDisc, disc(100.0, 100.0, 10.0));
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.view().empty());
}

TEST(SubAngles, AStripCutByAngleButHiddenByHeightGetsNoNegativeSolidAngle) {
    // A large disc (Rd / Ld = 0.5, strip angle 4.83deg) at 87.5deg: by angle
    // strip m = -1 straddles the surface, but the grazing height (-4.37)
    // lies above its upper chord (-4.55): its visible part is empty.
    const DetectorGeometry g = disc(87.5, 100.0, 50.0);
    const DetectorSubAngles list = build_sub_angles(SolidAngleTreatment::LargeDisc, g);
    ASSERT_EQ(list.count, 6);  // strips 0 to 5
    for (const DetectorSubAngle& s : list.view()) {
        EXPECT_GT(s.yield_factor, 0.0);
        EXPECT_LT(s.emergent_angle_rad, 90.0 * kDegree);
    }
}

TEST(SubAngles, ASmallDiscIsTheOnePointDetector) {
    // Rd -> 0 with Omega = pi Rd^2 / Ld^2: the strips carry the one point's
    // yield factor at its angle.
    const double radius = 1e-4, distance = 100.0;
    DetectorGeometry g = disc(40.0, distance, radius);
    g.solid_angle_sr = std::numbers::pi * radius * radius / (distance * distance);
    const DetectorSubAngle point = build_sub_angles(SolidAngleTreatment::SinglePoint, g).entries[0];
    const DetectorSubAngles strips = build_sub_angles(SolidAngleTreatment::LargeDisc, g);
    ASSERT_EQ(strips.count, 11);
    double total = 0.0, weighted_angle = 0.0;
    for (const DetectorSubAngle& s : strips.view()) {
        EXPECT_NEAR(s.emergent_angle_rad, point.emergent_angle_rad, 2e-6);
        total += s.yield_factor;
        weighted_angle += s.yield_factor * s.emergent_angle_rad;
    }
    EXPECT_NEAR(total, point.yield_factor, 1e-9 * point.yield_factor);
    EXPECT_NEAR(weighted_angle / total, point.emergent_angle_rad, 1e-12);
}

TEST(SubAngles, DiscWithoutDistanceStopsTheRun) {
    EXPECT_THROW(build_sub_angles(SolidAngleTreatment::LargeDisc, disc(30.0, 0.0, 10.0)),
                 EngineStop);
    EXPECT_THROW(build_sub_angles(SolidAngleTreatment::LargeDisc, disc(30.0, 100.0, -1.0)),
                 EngineStop);
    // The one-point detector does not use them.
    EXPECT_EQ(build_sub_angles(SolidAngleTreatment::SinglePoint, disc(30.0, 0.0, 0.0)).count, 1);
}

}  // namespace
}  // namespace sintrel
