#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/srim2table/srim_output.h"

namespace sintrel::srim2table {

inline constexpr int kTableElements = 92;
inline constexpr std::size_t kTableHeaderLines = 7;
inline constexpr std::size_t kMaxTableEnergies = 299;

// The engine's stopping-table layout: seven header lines, then records
// "E[keV] S(1) .. S(92)" in eV/(1E15 atoms/cm2) with increasing E.
struct StoppingTable {
    std::array<std::string, kTableHeaderLines> header;
    std::vector<double> energies_kev;
    std::vector<std::array<double, kTableElements>> stopping;  // per energy, Z2 = 1..92
};

StoppingTable read_stopping_table(const std::filesystem::path& path);
std::string write_stopping_table(const StoppingTable& table);

// Replaces the column of srim.target_z by SRIM's electronic + nuclear
// stopping, interpolated linearly in log-log at the table's energies. Outside
// the SRIM energy range the old column is kept, scaled to meet the SRIM
// value at that end, so the column stays continuous. Returns how many of the
// table's energies lie inside the SRIM range.
std::size_t replace_column(StoppingTable& table, const SrimStoppingTable& srim);

}  // namespace sintrel::srim2table
