#pragma once

#include <array>

#include "gui/model/main_parameters.h"
#include "gui/model/pixel_point.h"

// The scattering geometry: incidence and exit angles from the surface normal
// and the scattering angle between beam and detector, with the sketch the
// main window draws of it.
namespace korvane {

// Scattering angle = 180 - theta1 - theta2 (deg), written with at most five
// significant digits and two decimals ("125.26"). Recomputed from the two
// angle texts; throws NumberFormatError (and changes nothing) when either is
// not a number.
void WriteGeometry(MainParameters& parameters);

// A scattering angle typed by the user is met by moving the detector: the
// exit angle becomes (180 - theta1) - scattering angle, in the same format,
// and the scattering angle is then derived again. Throws NumberFormatError
// (and changes nothing) when a text is not a number.
void CommitScatteringAngle(MainParameters& parameters);

struct SketchLine {
    PixelPoint from;
    PixelPoint to;
    friend bool operator==(const SketchLine&, const SketchLine&) = default;
};

// The geometry sketch on an image of the given size: the incident beam from
// the left edge to the centre, the sample (front face through the centre,
// turned by theta1) as a closed outline, and the exit beam from the centre.
struct GeometrySketch {
    SketchLine incident_beam;
    std::array<PixelPoint, 5> sample_outline;  // closed: last point = first point
    SketchLine exit_beam;
};

GeometrySketch SketchGeometry(double theta1_deg, double theta2_deg, int width_px, int height_px);

}  // namespace korvane
