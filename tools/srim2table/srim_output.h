#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::srim2table {

// One SRIM "Stopping/Range Tables" text output: an ion in a target of a
// single element, with electronic and nuclear stopping converted to
// eV/(1E15 atoms/cm2) by the factor SRIM prints below the table.
struct SrimStoppingTable {
    int ion_z = 0;
    int target_z = 0;
    std::string version;               // "SRIM-2008.04", or empty when not printed
    std::vector<double> energies_kev;  // increasing
    std::vector<double> electronic;    // eV/(1E15 atoms/cm2)
    std::vector<double> nuclear;       // eV/(1E15 atoms/cm2)
};

// Reads the text SRIM writes into "SRIM Outputs". Throws std::runtime_error
// naming the file when the ion, a single-element target, the data lines or
// the "eV / (1E15 atoms/cm2)" conversion factor cannot be found.
SrimStoppingTable read_srim_stopping_table(const std::filesystem::path& path);

}  // namespace sintrel::srim2table
