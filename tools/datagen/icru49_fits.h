#pragma once

#include <array>
#include <filesystem>
#include <map>

namespace sintrel::datagen {

// Coefficients A1..A5 of an ICRU Report 49 electronic stopping fit for one
// target element.
using Icru49Coefficients = std::array<double, 5>;

// Z2 -> coefficients, from a table with columns "Z2 A1 A2 A3 A4 A5".
std::map<int, Icru49Coefficients> load_icru49_coefficients(const std::filesystem::path& path);

// Proton electronic stopping in eV/(1E15 atoms/cm2) at proton energy e_kev:
// with T = E / m_p in keV/amu, S_low = A2 T^0.45, S_high = (A3/T) ln(1 + A4/T + A5 T),
// 1/S = 1/S_low + 1/S_high; below T = 10 keV/amu (40 for carbon) the value at
// that limit scaled with the velocity, sqrt(T / limit).
double icru49_proton_stopping(const Icru49Coefficients& a, int z2, double e_kev);

// 4He electronic stopping in eV/(1E15 atoms/cm2) at energy e_kev: with T in
// MeV, S_low = A1 (1000 T)^A2, S_high = (A3/T) ln(1 + A4/T + A5 T), combined as
// above; below 1 keV the 1 keV value scaled with sqrt(E / 1 keV).
double icru49_helium_stopping(const Icru49Coefficients& a, double e_kev);

}  // namespace sintrel::datagen
