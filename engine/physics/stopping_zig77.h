#pragma once

#include <array>

#include "engine/data_files.h"
#include "engine/physics/stopping_setup.h"

namespace sintrel {

// Coefficients p1 to p5 of every target element for the ion they were read for.
struct Zig77Coefficients {
    int loaded_z1 = 0;                                   // 0: nothing read yet
    std::array<std::array<double, 5>, kMaxTargetZ> p{};  // index Z2 - 1
};

// "h-stop.dat" for Z1 = 1, "he-stop.dat" for Z1 = 2.
const char* zig77_file_name(int z1);

// Reads the file of ion z1 (1 or 2) unless its coefficients are the ones held: one header
// line, then 92 records of six numbers (the first ignored, then p1 to p5 of Z2 = 1 to 92).
void load_zig77_coefficients(Zig77Coefficients& coefficients, int z1, const DataFileLocator& files);

// Electronic stopping of H (z1 = 1) or He (z1 = 2) of energy_keV in element z2,
// eV/(1E15 atoms/cm2): low- and high-energy forms combined in parallel. The two files hold
// the factor and the exponent of the low-energy form in opposite columns. Throws
// std::invalid_argument for any other ion.
double stopping_zig77(Zig77Coefficients& coefficients, const DataFileLocator& files,
                      double energy_keV, int z1, int z2);

}  // namespace sintrel
