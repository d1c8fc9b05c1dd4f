#pragma once

#include <optional>
#include <string>

#include "gui/model/main_parameters.h"

// The read-out under the mouse on the energy charts: the energy and yield at
// the cursor, the target mass and element that scatter the beam to that
// energy, and the yield 10^15 atoms/cm2 of that element would give:
// Q dsigma/dOmega dOmega F eta / cos(theta1).
namespace korvane {

// The spectra's values at the cursor's energy: the simulated total and the
// first measured spectrum shown; nothing where a spectrum does not reach.
struct SpectrumValues {
    std::optional<double> simulated;
    std::optional<double> measured;
};

struct ReadOutLabels {
    std::string energy;  // keV, three decimals
    // The spectra's values (YieldText), not the cursor's height.
    std::string yield;
    // Nothing: the label keeps its previous text (no mass gives that
    // energy, or a main-window value it needs is not a number).
    std::optional<std::string> mass;          // u, three decimals
    std::optional<std::string> element;       // isotopes near the mass, then the symbol
    std::optional<std::string> pseudo_sigma;  // "%10.5e (%s)": yield per 1E15 atoms/cm2, symbol
};

// "123.456 (sim.)", "130.000 (exp.)", both joined by ", ", or "-" when no
// spectrum reaches the energy; three decimals.
std::string YieldText(const SpectrumValues& values);

// The labels for the cursor at energy_keV, where the spectra have `values`.
// Nothing (no label changes) unless the beam energy E0 is a number and
// 1 keV < energy < 1.1 E0.
std::optional<ReadOutLabels> MouseReadOut(double energy_keV, const SpectrumValues& values,
                                          const MainParameters& parameters);

// The expected yield from 10^15 atoms/cm2 of element z2 (mass m2_u) at the
// read-out energy, for the main window's dose, cross-section choice, solid
// angle, ion fraction choice, efficiency and incidence angle. Throws
// NumberFormatError when one of those values is not a number.
double YieldPer1e15Atoms(const MainParameters& parameters, int z2, double m2_u, double energy_keV);

}  // namespace korvane
