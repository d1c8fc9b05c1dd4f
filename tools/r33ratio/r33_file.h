#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::r33ratio {

// A cross section against energy from an R33 file (Vickridge's format of
// IBANDL), energies in keV (laboratory) and values either in mb/sr or as
// ratios to Rutherford, after the file's Enfactors and Sigfactors.
struct R33CrossSection {
    std::string reaction;
    double theta_deg = 0.0;
    bool ratio_to_rutherford = false;  // Units: rr
    int projectile_z = 1;
    int target_z = 14;
    double projectile_mass_u = 1.007825;
    double target_mass_u = 27.976927;
    std::vector<double> energies_kev;  // increasing
    std::vector<double> values;        // mb/sr, or ratio when ratio_to_rutherford
};

// Reads an R33 file: "Key: value" header lines, then "Data:" and lines of
// energy, energy error, cross section, cross-section error (or energy and
// cross section only), up to "EndData:". Throws std::runtime_error naming
// the file for an angular distribution, unknown units, an energy offset in
// Enfactors, or unreadable data. Points are sorted by energy; points at the
// same energy are averaged.
R33CrossSection read_r33(const std::filesystem::path& path);

}  // namespace sintrel::r33ratio
