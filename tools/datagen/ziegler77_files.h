#pragma once

#include <filesystem>
#include <string>

namespace sintrel::datagen {

// Exponent of the low-energy branch of the Andersen-Ziegler hydrogen fit.
inline constexpr double kAz77LowEnergyExponent = 0.45;

// "h-stop.dat": one header record, then for Z2 = 1..92 the record
// "Z2 exponent factor A3 A4 A5" of S_low = factor E^exponent and
// S_high = (A3/E) ln(1 + A4/E + A5 E), 1/S = 1/S_low + 1/S_high, with E the
// proton energy in keV (the published per-amu coefficients carried over
// exactly to the ion energy). Z2 is not read by the engine.
std::string write_ziegler77_hydrogen_file(const std::filesystem::path& input_dir);

// "he-stop.dat": one header record, then "Z2 A1 A2 A3 A4 A5" of
// S_low = A1 E_keV^A2 and S_high = (A3/E_MeV) ln(1 + A4/E_MeV + A5 E_MeV), the
// Ziegler 1977 helium coefficients as published.
std::string write_ziegler77_helium_file(const std::filesystem::path& input_dir);

}  // namespace sintrel::datagen
