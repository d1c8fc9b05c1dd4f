#pragma once

#include <filesystem>
#include <string>

namespace sintrel::datagen {

// "sigma0.dat": no header; two blocks (Z1 = 1, then Z1 = 2) of 92 records
// "Z1 Z2 a0 a1 a2" of the exponential-tail width
// sigma0 = a0 e^(1/2) + a1 e + a2 e^(3/2) in eV, e in keV/amu, fitted to the
// Oen-Robinson energy loss of a head-on collision.
std::string write_sigma0_file(const std::filesystem::path& input_dir);

}  // namespace sintrel::datagen
