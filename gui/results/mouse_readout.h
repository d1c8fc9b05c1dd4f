#pragma once

#include <optional>
#include <string>

#include "gui/model/main_parameters.h"

// The read-out under the mouse on the energy charts: the energy and yield at
// the cursor, the target mass and element that scatter the beam to that
// energy, and the yield 10^15 atoms/cm2 of that element would give:
// Q dsigma/dOmega dOmega F eta / cos(theta1).
namespace korvane {

struct ReadOutLabels {
    std::string energy;  // keV, three decimals
    std::string yield;   // three decimals
    // Nothing: the label keeps its previous text (no mass gives that
    // energy, or a main-window value it needs is not a number).
    std::optional<std::string> mass;          // u, three decimals
    std::optional<std::string> element;       // isotopes near the mass, then the symbol
    std::optional<std::string> pseudo_sigma;  // "%10.5e (%s)": yield per 1E15 atoms/cm2, symbol
};

// The labels for the cursor at energy_keV and yield on the chart. Nothing
// (no label changes) unless the beam energy E0 is a number and
// 1 keV < energy < 1.1 E0.
std::optional<ReadOutLabels> MouseReadOut(double energy_keV, double yield,
                                          const MainParameters& parameters);

// The expected yield from 10^15 atoms/cm2 of element z2 (mass m2_u) at the
// read-out energy, for the main window's dose, cross-section choice, solid
// angle, ion fraction choice, efficiency and incidence angle. Throws
// NumberFormatError when one of those values is not a number.
double YieldPer1e15Atoms(const MainParameters& parameters, int z2, double m2_u, double energy_keV);

}  // namespace korvane
