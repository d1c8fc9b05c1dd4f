#include "engine/physics/sigma0.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

constexpr int kRecordsPerBlock = Sigma0Table::kTargetCount;

// True when the integer part of z is one of 1 to count.
bool in_index_range(double z, int count) {
    const double whole = std::trunc(z);
    return whole >= 1.0 && whole <= static_cast<double>(count);
}

EngineStop data_file_error(const std::string& detail) {
    return EngineStop({"Data File Error (sigma0.dat)", detail});
}

EngineStop missing_file() {
    return EngineStop({std::string("Cannot open file  ") + Sigma0Table::kFileName + " "},
                      /*wait_for_key=*/true, StopKind::data_file);
}

// The whole file as one stream of values: list-directed records may be
// separated by blanks, commas or line ends.
std::istringstream value_stream(std::ifstream& in) {
    std::string text;
    std::string line;
    while (std::getline(in, line)) {
        for (char& c : line) {
            if (c == ',' || c == '\r' || c == '\t') c = ' ';
        }
        text += line;
        text += ' ';
    }
    return std::istringstream(text);
}

}  // namespace

Sigma0Table Sigma0Table::read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw missing_file();
    std::istringstream values = value_stream(in);

    Sigma0Table table;
    for (int record = 1; record <= kProjectileCount * kRecordsPerBlock; ++record) {
        double z1 = 0.0;
        double z2 = 0.0;
        Coefficients c;
        if (!(values >> z1 >> z2 >> c.a0 >> c.a1 >> c.a2)) {
            throw data_file_error("record " + std::to_string(record) + " is missing or unreadable");
        }
        if (!in_index_range(z1, kProjectileCount) || !in_index_range(z2, kTargetCount) ||
            !std::isfinite(c.a0) || !std::isfinite(c.a1) || !std::isfinite(c.a2)) {
            throw data_file_error("record " + std::to_string(record) + " has Z1 = " +
                                  std::to_string(z1) + ", Z2 = " + std::to_string(z2));
        }
        table.table_[static_cast<int>(z1) - 1][static_cast<int>(z2) - 1] = c;
    }
    return table;
}

Sigma0Table Sigma0Table::read(const DataFileLocator& locator) {
    const std::filesystem::path found = locator.find_optional(kFileName);
    if (found.empty()) throw missing_file();
    return *parsed_data_file<Sigma0Table>(
        locator, kFileName, found, [](const std::filesystem::path& file) { return read(file); });
}

double sigma0_value(const Sigma0Table& table, double z1, double z2, double energy_kev_per_amu) {
    if (!in_index_range(z1, Sigma0Table::kProjectileCount) ||
        !in_index_range(z2, Sigma0Table::kTargetCount)) {
        return 1.0;
    }
    if (!(energy_kev_per_amu > 0.0)) return 0.0;
    const Sigma0Table::Coefficients& c =
        table.coefficients(static_cast<int>(z1), static_cast<int>(z2));
    const double root_e = std::sqrt(energy_kev_per_amu);
    return c.a0 * root_e + c.a1 * energy_kev_per_amu + c.a2 * energy_kev_per_amu * root_e;
}

}  // namespace sintrel
