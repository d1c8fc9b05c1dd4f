#pragma once

#include <array>
#include <ostream>
#include <string>

#include "engine/data_files.h"
#include "engine/physics/stopping_parts.h"
#include "engine/physics/stopping_setup.h"

namespace sintrel {

// The two coefficient files of the ZBL-85 formulas.
enum class ZblFile { None, Zig85, Mrs };

// "zig85.dat" or "MRSstop.dat".
std::string zbl_file_name(ZblFile file);

// One element of a ZBL coefficient file.
struct ZblElement {
    bool has_element_values = false;
    bool has_proton_coefficients = false;
    double ion_mass_amu = 0.0;     // used as the ion mass when the run gives 0
    double atomic_mass_amu = 0.0;  // natural atomic weight, M2
    double atomic_density_per_cm3 = 0.0;
    double fermi_velocity = 0.0;     // Bohr velocities
    double screening_factor = 0.0;   // ZBL screening-length factor of the ion
    std::array<double, 8> proton{};  // A1 to A8 of the proton stopping formula
};

// The whole file, read once per run on first use (both files use one layout).
struct ZblCoefficients {
    ZblFile loaded = ZblFile::None;
    std::array<ZblElement, kMaxTargetZ> elements{};  // index Z - 1

    const ZblElement& element(ZblFile file, int z) const;
};

// Reads `file` into `coefficients` unless it is the one already held. Block 1: records
// Z and seven element values, up to the record of Z = 92; block 2: records Z and A1 to A8.
void load_zbl_coefficients(ZblCoefficients& coefficients, ZblFile file,
                           const DataFileLocator& files);

// Proton electronic stopping, eV/(1E15 atoms/cm2), at x keV/amu from A1 to A8 of element z2:
// the high- and low-energy forms combined in parallel above 25 keV/amu, and scaled with a
// power of the velocity below.
double proton_stopping_zbl85(const std::array<double, 8>& a, int z2, double x_keV_per_amu);

// ZBL-85 stopping of ion (z1, m1_amu; m1 0 = the file's ion mass) at energy_keV in element z2,
// coefficients from `file`. Beyond the formulas' limits (Z1 outside 1 to 92, more than
// 100000 keV/amu) it prints "INPUT PARAMETERS EXCEED LIMTS OF THIS PROGRAM" and gives 0.
StoppingParts stopping_zbl85(ZblCoefficients& coefficients, ZblFile file,
                             const DataFileLocator& files, std::ostream& log, double energy_keV,
                             int z1, int z2, double m1_amu);

}  // namespace sintrel
