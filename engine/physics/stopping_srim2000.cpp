#include "engine/physics/stopping_srim2000.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/physics/stopping_effective_charge.h"
#include "engine/physics/stopping_nuclear.h"
#include "engine/physics/stopping_record_reader.h"
#include "engine/physics/stopping_setup.h"

namespace sintrel {

namespace {

// Columns of the coefficient array (numbered from 1, as in the files).
constexpr int kIonMassColumn = 3;        // mass of the most abundant isotope, amu
constexpr int kAtomicMassColumn = 4;     // natural atomic weight, amu
constexpr int kLowFitFirstColumn = 9;    // A1 to A8 in columns 9 to 16
constexpr int kHighFitFirstColumn = 17;  // C1 to C4 in columns 17 to 20

// Energies per mass (keV/amu) where the fits change.
constexpr double kHighFitFrom = 10000.0;
constexpr double kLowFitLowLimit = 10.0;
constexpr double kRestEnergy_keV = 1e-10;
constexpr int kHeaderRecords = 2;

void read_block(ListDirectedReader& reader, Srim2000Coefficients& coefficients, int first_column,
                int column_count) {
    for (int i = 0; i < kHeaderRecords; ++i) {
        if (!reader.skip_line()) reader.fail("the file ends inside its header");
    }
    std::array<double, Srim2000Coefficients::kColumnsB> record{};
    const std::span<double> values(record.data(), static_cast<std::size_t>(column_count));
    for (int z = 1; z <= Srim2000Coefficients::kRows; ++z) {
        if (!reader.read_record(values)) {
            reader.fail("the file ends after " + std::to_string(z - 1) + " of 93 records");
        }
        std::copy(values.begin(), values.end(),
                  coefficients.rows[z - 1].begin() + first_column - 1);
    }
}

}  // namespace

double Srim2000Coefficients::at(int z, int column) const {
    if (z < 1 || z > kRows || column < 1 || column > kColumns) {
        throw std::out_of_range("SRIM-95 coefficients: no row " + std::to_string(z) + ", column " +
                                std::to_string(column));
    }
    return rows[z - 1][column - 1];
}

void load_srim2000_coefficients(Srim2000Coefficients& coefficients, const DataFileLocator& files) {
    if (coefficients.loaded) return;
    coefficients = Srim2000Coefficients{};
    for (const auto& [name, first_column, column_count] :
         {std::tuple{"SCOEF.95A", 1, Srim2000Coefficients::kColumnsA},
          std::tuple{"SCOEF.95B", Srim2000Coefficients::kColumnsA + 1,
                     Srim2000Coefficients::kColumnsB}}) {
        std::ifstream in =
            open_coefficient_file(files, name, std::string("Cannot open file  ") + name,
                                  /*wait_for_key=*/false);
        ListDirectedReader reader(in, name);
        read_block(reader, coefficients, first_column, column_count);
    }
    coefficients.loaded = true;
}

double proton_stopping_srim2000(const Srim2000Coefficients& coefficients, int z2,
                                double x_keV_per_amu) {
    const double x = x_keV_per_amu;
    if (x >= kHighFitFrom) {
        const double c1 = coefficients.at(z2, kHighFitFirstColumn);
        const double c2 = coefficients.at(z2, kHighFitFirstColumn + 1);
        const double c3 = coefficients.at(z2, kHighFitFirstColumn + 2);
        const double c4 = coefficients.at(z2, kHighFitFirstColumn + 3);
        const double lx = std::log(x) / x;
        return c1 + c2 * lx + c3 * lx * lx + c4 / lx;
    }
    std::array<double, 8> a{};
    for (int j = 0; j < 8; ++j) a[j] = coefficients.at(z2, kLowFitFirstColumn + j);
    const double p = std::max(x, kLowFitLowLimit);
    const double s_low = a[0] * std::pow(p, a[1]) + a[2] * std::pow(p, a[3]);
    const double s_high = (a[4] / std::pow(p, a[5])) * std::log(a[6] / p + a[7] * p);
    double s = s_low * s_high / (s_low + s_high);
    if (x <= kLowFitLowLimit) {
        const double power = z2 < 7 ? 0.35 : 0.45;
        s *= std::pow(x / kLowFitLowLimit, power);
    }
    return s;
}

StoppingParts stopping_srim2000(Srim2000Coefficients& coefficients, const DataFileLocator& files,
                                std::ostream& log, double energy_keV, int z1, int z2,
                                double m1_amu) {
    if (z1 < 1 || z1 >= Srim2000Coefficients::kRows) {
        log << " INPUT PARAMETERS EXCEED LIMTS OF THIS PROGRAM\n";
        return {};
    }
    if (z1 != 1 && z1 != 2) {
        throw std::invalid_argument("SRIM2K stopping: computed here for Z1 = 1 and 2 only, not " +
                                    std::to_string(z1));
    }
    load_srim2000_coefficients(coefficients, files);
    if (z2 < 1 || z2 > kMaxTargetZ) {
        throw std::out_of_range("SRIM2K stopping: element " + std::to_string(z2) +
                                " outside 1 to 92");
    }
    if (energy_keV < kRestEnergy_keV) return {};
    const double ion_mass_amu = m1_amu == 0.0 ? coefficients.at(z1, kIonMassColumn) : m1_amu;
    const double e = energy_keV / ion_mass_amu;  // keV/amu

    StoppingParts parts;
    if (z1 == 1) {
        parts.electronic = proton_stopping_srim2000(coefficients, z2, e);
    } else {
        parts.electronic = proton_stopping_srim2000(coefficients, z2, helium_proton_energy(e)) *
                           helium_stopping_factor(e, z2);
    }
    parts.nuclear =
        nuclear_stopping(energy_keV, z1, z2, ion_mass_amu, coefficients.at(z2, kAtomicMassColumn));
    return parts;
}

}  // namespace sintrel
