#pragma once

#include <string>

#include "gui/model/main_parameters.h"

// Solid angle of a round detector seen from the sample.
namespace korvane {

// Omega = pi (D/2)^2 / L^2, in msr: the small-detector approximation, as the
// engine uses for a single solid-angle value. Throws ValueError when the
// distance is not positive or the diameter is negative.
double DetectorSolidAngle_msr(double diameter_mm, double distance_mm);

// The "CalcSld" button: SolidAngle from DetectorDiameter and
// LengthSample2Detector, written as "%6.3f" (" 9.685"). The solid-angle mode
// is not changed. Throws ValueError (and changes nothing) for texts that are
// not numbers or lengths that give no solid angle.
void CalcSldClick(MainParameters& parameters);

// What the solid-angle choice means for the solid angle the engine uses, for
// the user when the choice is switched. With "11 pt" the engine takes it
// from the detector's diameter and distance (DetectorSolidAngle_msr) in
// place of the typed ΔΩ; with "1 pt" it takes the typed ΔΩ.
std::string SolidAngleChoiceNote(const MainParameters& parameters);

}  // namespace korvane
