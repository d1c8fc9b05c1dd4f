#include "gui/model/solid_angle.h"

#include <numbers>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

constexpr double kMilliPerUnit = 1000.0;
constexpr int kSolidAngleWidth = 6;
constexpr int kSolidAngleDecimals = 3;

}  // namespace

double DetectorSolidAngle_msr(double diameter_mm, double distance_mm) {
    if (!(distance_mm > 0.0)) {
        throw ValueError("The sample-detector distance must be greater than 0 mm");
    }
    if (!(diameter_mm >= 0.0)) throw ValueError("The detector diameter must not be negative");
    const double radius_mm = diameter_mm / 2.0;
    return std::numbers::pi * radius_mm * radius_mm / (distance_mm * distance_mm) * kMilliPerUnit;
}

void CalcSldClick(MainParameters& parameters) {
    const double diameter_mm = ParseReal(parameters.Text(MainEdit::DetectorDiameter));
    const double distance_mm = ParseReal(parameters.Text(MainEdit::LengthSample2Detector));
    parameters.Text(MainEdit::SolidAngle) = FormatFixedWidth(
        DetectorSolidAngle_msr(diameter_mm, distance_mm), kSolidAngleWidth, kSolidAngleDecimals);
}

}  // namespace korvane
