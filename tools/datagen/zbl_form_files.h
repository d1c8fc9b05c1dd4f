#pragma once

#include <filesystem>
#include <string>

namespace sintrel::datagen {

// "zig85.dat": the ZBL-1985 element values and proton coefficients, no
// header. Block 1: 92 records "Z A_mai M_mai M2 rho N VF LFCTR" (mass number
// and mass of the most abundant isotope, natural atomic weight in u, density
// in g/cm3, atomic density in 1E22 atoms/cm3, Fermi velocity in Bohr
// velocities, heavy-ion screening-length factor). Block 2: 92 records
// "Z A1 .. A8" of S_low = A1 e^A2 + A3 e^A4, S_high = (A5 / e^A6) ln(A7/e + A8 e),
// e in keV/amu, S in eV/(1E15 atoms/cm2).
std::string write_zbl85_file(const std::filesystem::path& input_dir);

// "MRSstop.dat": the same layout with the TRIM-95 / SRIM-2000 proton
// coefficients and the SCOEF.95A element values.
std::string write_srim95_zbl_form_file(const std::filesystem::path& input_dir);

}  // namespace sintrel::datagen
