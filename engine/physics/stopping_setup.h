#pragma once

#include <iostream>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/data_files.h"
#include "engine/energy_scale.h"

namespace sintrel {

// Highest target atomic number of every stopping data set.
inline constexpr int kMaxTargetZ = 92;

// The stopping models of the run's stopping-model option.
enum class StoppingModel {
    Zig77,     // "ZIG77": Andersen-Ziegler (H) and Ziegler (He) 1977, "h-stop.dat", "he-stop.dat"
    Zig85,     // "ZIG85": Ziegler-Biersack-Littmark 1985, "zig85.dat"
    Mrs,       // "MRS": the same formulas with the coefficients of "MRSstop.dat"
    Srim2000,  // "SRIM2K": "SCOEF.95A", "SCOEF.95B"
    Srim2011,  // "SRIM2011": splined tables "SRIM2011-H.dat", "SRIM2011-He.dat"
};

// The model of an option word (trailing blanks ignored); any word other than "ZIG77", "MRS",
// "SRIM2K" and "SRIM2011" selects ZIG85.
StoppingModel stopping_model_from_word(std::string_view word);

// The option word of a model ("ZIG77", "ZIG85", "MRS", "SRIM2K", "SRIM2011").
std::string_view stopping_model_word(StoppingModel model);

// Top of the stopping table for a mode, keV: RBS 3500, MEIS 420, SORIS 300, CAICISS 5.
double mode_stopping_table_top_keV(SpectrometerMode mode);

// Head-room above the incident energy when the beam is faster than the mode's table top.
inline constexpr double kTableTopMarginAboveBeam = 1.01;

// Top of the stopping table of a run: the mode's value, or 1 % above the incident energy when
// the beam starts above it, so that no ion of the run falls off the top of the table.
double stopping_table_top_keV(SpectrometerMode mode, double incident_energy_keV);

// Everything the stopping routines need to know about the run, fixed once the input is read.
struct StoppingSetup {
    StoppingModel model = StoppingModel::Zig85;
    double z1 = 0.0;                 // projectile atomic number (used as an integer)
    double m1_amu = 0.0;             // projectile mass; 0 = take it from the coefficient file
    double cutoff_keV = 0.0;         // bottom of the stopping table (cut-off energy of the run)
    double table_top_keV = 0.0;      // top of the stopping table
    DataFileLocator files;           // where the coefficient files are looked up
    std::ostream* log = &std::cout;  // run log for the warnings
    // The target's elements (Z2): data sets of every element keep only these.
    std::vector<int> target_elements;
};

// The setup of a run from its options and beam (energies in keV, mass in amu).
StoppingSetup make_stopping_setup(StoppingModel model, SpectrometerMode mode, double z1,
                                  double m1_amu, double cutoff_keV, double incident_energy_keV,
                                  DataFileLocator files, std::ostream& log);

}  // namespace sintrel
