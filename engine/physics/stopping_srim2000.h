#pragma once

#include <array>
#include <ostream>

#include "engine/data_files.h"
#include "engine/lazy_array.h"
#include "engine/physics/stopping_parts.h"

namespace sintrel {

// The SRIM-95 coefficient array: 93 rows (Z = 1 to 93) of 54 columns, columns 1 to 16 from
// "SCOEF.95A" and 17 to 54 from "SCOEF.95B". Row 93 holds the grids of the heavy-ion tables.
struct Srim2000Coefficients {
    static constexpr int kRows = 93;
    static constexpr int kColumnsA = 16;
    static constexpr int kColumnsB = 38;
    static constexpr int kColumns = kColumnsA + kColumnsB;

    bool loaded = false;
    // Read only in SRIM2K runs; other runs leave it untouched.
    LazyArray<std::array<double, kColumns>, kRows> rows;

    // Column `column` (1 to 54) of row `z` (1 to 93), as numbered in the files.
    double at(int z, int column) const;
};

// Reads both files on the first call of the run (two header records each, then 93 records).
void load_srim2000_coefficients(Srim2000Coefficients& coefficients, const DataFileLocator& files);

// Proton electronic stopping of element z2 at x keV/amu, eV/(1E15 atoms/cm2): the
// high-energy fit (columns 17 to 20) from 10000 keV/amu, the low-energy one (columns 9 to 16)
// below, scaled with a power of the velocity below 10 keV/amu.
double proton_stopping_srim2000(const Srim2000Coefficients& coefficients, int z2,
                                double x_keV_per_amu);

// SRIM-2000 stopping of H (z1 = 1) or He (z1 = 2) of energy_keV (m1_amu 0 = the mass of
// column 3 of the ion's row) in element z2. Z1 below 1 or of 93 or more prints
// "INPUT PARAMETERS EXCEED LIMTS OF THIS PROGRAM" and gives 0. Heavier ions are not
// computed here: throws std::invalid_argument for 3 <= z1 <= 92.
StoppingParts stopping_srim2000(Srim2000Coefficients& coefficients, const DataFileLocator& files,
                                std::ostream& log, double energy_keV, int z1, int z2,
                                double m1_amu);

}  // namespace sintrel
