#pragma once

#include <array>
#include <filesystem>

#include "engine/data_files.h"

namespace sintrel {

// Width coefficients of the exponential tail of the EMG peak shape:
// sigma0(e) = a0 sqrt(e) + a1 e + a2 e^(3/2) (eV) at e keV/amu, for hydrogen
// (Z1 = 1) and helium (Z1 = 2) projectiles in targets Z2 = 1 to 92.
class Sigma0Table {
public:
    static constexpr int kProjectileCount = 2;
    static constexpr int kTargetCount = 92;
    inline static const char* const kFileName = "sigma0.dat";

    struct Coefficients {
        double a0 = 0.0;  // eV / (keV/amu)^(1/2)
        double a1 = 0.0;  // eV / (keV/amu)
        double a2 = 0.0;  // eV / (keV/amu)^(3/2)
    };

    // Reads a file of two blocks (Z1 = 1, then Z1 = 2) of 92 records, each
    // record "Z1 Z2 a0 a1 a2" (blank or comma separated, records may span
    // lines). Each record is stored under its own Z1 and Z2. A missing file
    // stops the run ("Cannot open file  sigma0.dat ", key press); a short or
    // malformed file, or a record outside Z1 1-2 / Z2 1-92, stops it with
    // "Data File Error (sigma0.dat)".
    static Sigma0Table read(const std::filesystem::path& file);

    // The same, for "sigma0.dat" found through the data-file locator.
    static Sigma0Table read(const DataFileLocator& locator);

    const Coefficients& coefficients(int z1, int z2) const { return table_[z1 - 1][z2 - 1]; }

private:
    std::array<std::array<Coefficients, kTargetCount>, kProjectileCount> table_{};
};

// sigma0 (eV) at e keV/amu; 1 for projectiles other than Z1 = 1, 2 or
// targets outside Z2 = 1 to 92. Z values are truncated to integers; a
// non-positive e gives 0 (no tail).
double sigma0_value(const Sigma0Table& table, double z1, double z2, double energy_kev_per_amu);

}  // namespace sintrel
