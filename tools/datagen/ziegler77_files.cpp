/*
 * Writes h-stop.dat and he-stop.dat from Andersen-Ziegler coefficient tables, each required to
 * have kLastElementZ rows. The hydrogen writer converts the per-amu fit into coefficients of the
 * proton energy and prints them to six significant digits. The helium writer copies Z2 and the
 * first five coefficients as printed.
 */
#include "tools/datagen/ziegler77_files.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/units_and_constants.h"
#include "tools/datagen/element_symbols.h"
#include "tools/datagen/numeric_table.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

constexpr int kColumnWidth = 12;

void check_rows(const std::filesystem::path& path, std::size_t rows) {
    if (rows != static_cast<std::size_t>(kLastElementZ)) {
        throw std::runtime_error(path.string() + ": expected 92 rows");
    }
}

}  // namespace

std::string write_ziegler77_hydrogen_file(const std::filesystem::path& input_dir) {
    const std::filesystem::path path = input_dir / "az77" / "az77_hydrogen_coefficients.txt";
    // Thirteen columns are required; only Z2 and A2 to A5 reach the output.
    const std::vector<NumericRow> rows = read_numeric_rows(path, 13);  // Z2 A1..A12
    check_rows(path, rows.size());
    std::string text =
        " Andersen-Ziegler 1977 H: Z2, exponent, factor, A3, A4, A5; E = proton energy [keV];"
        " S [eV/(1E15 atoms/cm2)]\n";
    for (const NumericRow& r : rows) {
        // The per-amu fit in e = E / m: A2 e^0.45 and (A3/e) ln(1 + A4/e + A5 e),
        // m the bare proton mass (Andersen and Ziegler's energy per amu).
        const double factor = r[2] * std::pow(kProtonMass_amu, -kAz77LowEnergyExponent);
        // A3 / e = A3 m / E, so A3 is multiplied by the proton mass.
        const double a3 = r[3] * kProtonMass_amu;
        // A4 / e = A4 m / E in the same way.
        const double a4 = r[4] * kProtonMass_amu;
        // A5 e = (A5 / m) E, so A5 is divided by the mass.
        const double a5 = r[5] / kProtonMass_amu;
        // Z2 was parsed as a double; the cast truncates it to print as an integer.
        text += format("%3d", static_cast<int>(r[0])) +
                aligned_columns({format("%.2f", kAz77LowEnergyExponent), format("%.6g", factor),
                                 format("%.6g", a3), format("%.6g", a4), format("%.6g", a5)},
                                kColumnWidth) +
                "\n";
    }
    return text;
}

std::string write_ziegler77_helium_file(const std::filesystem::path& input_dir) {
    const std::filesystem::path path = input_dir / "az77" / "z77_helium_coefficients.txt";
    // Ten columns are required, but only Z2 and A1 to A5 are written out.
    const std::vector<TokenRow> rows = read_token_rows(path, 10);  // Z2 A1..A9
    check_rows(path, rows.size());
    std::string text =
        " Ziegler 1977 He: Z2, A1, A2, A3, A4, A5; S_low = A1 E[keV]^A2, S_high in E[MeV];"
        " S [eV/(1E15 atoms/cm2)]\n";
    for (const TokenRow& r : rows) {
        text += format("%3d", std::stoi(r[0])) +
                aligned_columns({r[1], r[2], r[3], r[4], r[5]}, kColumnWidth) + "\n";
    }
    return text;
}

}  // namespace sintrel::datagen
