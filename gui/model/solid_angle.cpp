#include "gui/model/solid_angle.h"

#include "engine/units_and_constants.h"
#include "gui/model/number_text.h"

namespace korvane {
namespace {

using sintrel::kMillisteradiansPerSteradian;
using sintrel::kPi;

constexpr int kSolidAngleWidth = 6;
constexpr int kSolidAngleDecimals = 3;

}  // namespace

double DetectorSolidAngle_msr(double diameter_mm, double distance_mm) {
    if (!(distance_mm > 0.0)) {
        throw ValueError("The sample-detector distance must be greater than 0 mm");
    }
    if (!(diameter_mm >= 0.0)) throw ValueError("The detector diameter must not be negative");
    const double radius_mm = diameter_mm / 2.0;
    return kPi * radius_mm * radius_mm / (distance_mm * distance_mm) * kMillisteradiansPerSteradian;
}

void CalcSldClick(MainParameters& parameters) {
    const double diameter_mm = ParseReal(parameters.Text(MainEdit::DetectorDiameter));
    const double distance_mm = ParseReal(parameters.Text(MainEdit::LengthSample2Detector));
    parameters.Text(MainEdit::SolidAngle) = FormatFixedWidth(
        DetectorSolidAngle_msr(diameter_mm, distance_mm), kSolidAngleWidth, kSolidAngleDecimals);
}

std::string SolidAngleChoiceNote(const MainParameters& parameters) {
    const std::string typed = parameters.Text(MainEdit::SolidAngle);
    if (parameters.solid_angle_mode == SolidAngleMode::OnePoint) {
        return "Solid angle \"1 pt\": the simulation uses the \u0394\u03a9 typed, " + typed +
               " msr.";
    }
    const std::string diameter = parameters.Text(MainEdit::DetectorDiameter);
    const std::string distance = parameters.Text(MainEdit::LengthSample2Detector);
    std::string detector;
    try {
        detector = FormatFixed(DetectorSolidAngle_msr(ParseReal(diameter), ParseReal(distance)),
                               kSolidAngleDecimals) +
                   " msr";
    } catch (const ValueError& error) {
        detector = std::string("not known (") + error.what() + ")";
    }
    return "Solid angle \"11 pt\": the simulation takes \u0394\u03a9 from the detector (diameter " +
           diameter + " mm at " + distance + " mm): " + detector + " in place of the " + typed +
           " msr typed.";
}

}  // namespace korvane
