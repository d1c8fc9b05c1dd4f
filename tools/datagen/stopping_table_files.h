#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::datagen {

// Energy grid of the constructed stopping tables: 0.01 keV to 10 MeV,
// 48 energies per decade (289 energies; the engine accepts at most 299).
std::vector<double> stopping_table_energies_kev();

// "SRIM2011-H.dat" and "SRIM2011-He.dat": seven header lines, then one record
// per energy, "E[keV] S(1) .. S(92)" in eV/(1E15 atoms/cm2), electronic plus
// nuclear stopping. Built from ICRU-49 / NIST evaluations (not SRIM output).
std::string write_hydrogen_stopping_table(const std::filesystem::path& input_dir);
std::string write_helium_stopping_table(const std::filesystem::path& input_dir);

}  // namespace sintrel::datagen
