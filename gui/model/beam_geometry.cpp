#include "gui/model/beam_geometry.h"

#include <cmath>

#include "engine/units_and_constants.h"
#include "gui/model/number_text.h"

namespace korvane {
namespace {

using sintrel::kLegacySketchRadiansPerDegree;

constexpr double kStraightAngle_deg = 180.0;
// Angle texts: five significant digits, two decimals.
constexpr int kAnglePrecision = 5;
constexpr int kAngleDecimals = 2;

// Sample body depth in pixels, and its face length as a fraction of the
// image height.
constexpr double kSampleDepth_px = 30.0;
constexpr double kSampleHalfFaceFraction = 3.0 / 8.0;
// The exit beam stops this many pixels short of the image's half height.
constexpr double kExitBeamMargin_px = 10.0;

std::string AngleText(double angle_deg) {
    return FormatSignificantFixed(angle_deg, kAnglePrecision, kAngleDecimals);
}

int TruncateToPixel(double coordinate) {
    return static_cast<int>(std::trunc(coordinate));
}

}  // namespace

void WriteGeometry(MainParameters& parameters) {
    const double theta1_deg = ParseReal(parameters.Text(MainEdit::Theta1));
    const double theta2_deg = ParseReal(parameters.Text(MainEdit::Theta2));
    parameters.Text(MainEdit::ScatteringAngle) =
        AngleText(kStraightAngle_deg - theta1_deg - theta2_deg);
}

void CommitScatteringAngle(MainParameters& parameters) {
    const double theta1_deg = ParseReal(parameters.Text(MainEdit::Theta1));
    const double scattering_deg = ParseReal(parameters.Text(MainEdit::ScatteringAngle));
    parameters.Text(MainEdit::Theta2) =
        AngleText((kStraightAngle_deg - theta1_deg) - scattering_deg);
    WriteGeometry(parameters);
}

GeometrySketch SketchGeometry(double theta1_deg, double theta2_deg, int width_px, int height_px) {
    const double centre_x = width_px / 2;
    const double centre_y = height_px / 2;
    GeometrySketch sketch;
    sketch.incident_beam = {{0, TruncateToPixel(centre_y)},
                            {TruncateToPixel(centre_x), TruncateToPixel(centre_y)}};

    // Sample frame: x into the sample, y along its face; turned by theta1.
    const double tilt = theta1_deg * kLegacySketchRadiansPerDegree;
    const double half_face = kSampleHalfFaceFraction * height_px;
    const std::array<std::array<double, 2>, 5> outline{{{0.0, half_face},
                                                        {0.0, -half_face},
                                                        {kSampleDepth_px, -half_face},
                                                        {kSampleDepth_px, half_face},
                                                        {0.0, half_face}}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const double x = outline[i][0];
        const double y = outline[i][1];
        sketch.sample_outline[i] = {
            TruncateToPixel(centre_x + x * std::cos(tilt) + y * std::sin(tilt)),
            TruncateToPixel(centre_y - x * std::sin(tilt) + y * std::cos(tilt))};
    }

    const double exit_direction = (theta1_deg + theta2_deg) * kLegacySketchRadiansPerDegree;
    const double exit_length = kExitBeamMargin_px - height_px / 2.0;
    sketch.exit_beam = {{TruncateToPixel(centre_x), TruncateToPixel(centre_y)},
                        {TruncateToPixel(centre_x + exit_length * std::cos(exit_direction)),
                         TruncateToPixel(centre_y - exit_length * std::sin(exit_direction))}};
    return sketch;
}

}  // namespace korvane
