/*
 * Writes the two SRIM2011-style stopping tables. write_table builds a ConstructedStopping, prints
 * the seven-line header, then writes one record per grid energy holding the energy and the total
 * stopping for each Z2 from 1 to kLastElementZ. Both tables share the grid from
 * stopping_table_energies_kev. The grid is rounded to the five significant digits that are
 * printed, so the energies a reader parses equal those the values were computed at.
 */
#include "tools/datagen/stopping_table_files.h"

#include <array>
#include <cmath>

#include "tools/datagen/constructed_stopping.h"
#include "tools/datagen/element_symbols.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

constexpr double kLowestEnergyKeV = 0.01;
constexpr int kEnergiesPerDecade = 48;
// The top energy is 0.01 keV × 10^6 = 10^4 keV, i.e. 10 MeV.
constexpr int kDecades = 6;  // 0.01 keV .. 10 MeV
constexpr std::size_t kHeaderLines = 7;

using Header = std::array<const char*, kHeaderLines>;

// Each header array must hold exactly kHeaderLines strings; an extra line fails to compile.
constexpr Header kHydrogenHeader = {
    "SRIM2011-H.dat: stopping of H in Z2 = 1..92 for the slot the program calls SRIM2011.",
    "NOT SRIM output: ICRU-49 / NIST based electronic stopping plus ZBL universal nuclear "
    "stopping.",
    "Electronic: NIST PSTAR (25 elements, to 2 MeV), ICRU-49 fit (others, to 1 MeV), then TRIM-95"
    " fit joined smoothly.",
    "Below 1 keV ~ sqrt(E). Nuclear: ZBL universal, M1 = 1.007825 u, M2 = natural atomic weight.",
    "Written by tools/datagen; see PROVENANCE.md. Real SRIM output can replace it: "
    "tools/srim2table.",
    "Columns: E [keV], then S for Z2 = 1..92 in eV/(1E15 atoms/cm2), electronic + nuclear.",
    "   E[keV]  S(Z2=1) ... S(Z2=92)",
};

constexpr Header kHeliumHeader = {
    "SRIM2011-He.dat: stopping of He in Z2 = 1..92 for the slot the program calls SRIM2011.",
    "NOT SRIM output: ICRU-49 / NIST based electronic stopping plus ZBL universal nuclear "
    "stopping.",
    "Electronic: NIST ASTAR (25 elements, to 10 MeV), ICRU-49 fit (others, to 2 MeV), then H x 4"
    " x He charge^2.",
    "Below 1 keV ~ sqrt(E). Nuclear: ZBL universal, M1 = 4.002603 u, M2 = natural atomic weight.",
    "Written by tools/datagen; see PROVENANCE.md. Real SRIM output can replace it: "
    "tools/srim2table.",
    "Columns: E [keV], then S for Z2 = 1..92 in eV/(1E15 atoms/cm2), electronic + nuclear.",
    "   E[keV]  S(Z2=1) ... S(Z2=92)",
};

std::string write_table(const std::filesystem::path& input_dir, Ion ion, const Header& header) {
    // The stopping model is built once per table, not once per energy.
    const ConstructedStopping stopping(input_dir);
    std::string text;
    for (const char* line : header) text += std::string(line) + "\n";
    for (double e_kev : stopping_table_energies_kev()) {
        // %10.5g prints the same five significant digits as the grid rounding, so the printed
        // energy is the exact value passed to total().
        std::string record = format("%10.5g", e_kev);
        for (int z2 = 1; z2 <= kLastElementZ; ++z2) {
            // Each of the kLastElementZ values follows one blank in %.4e form.
            record += format(" %.4e", stopping.total(ion, z2, e_kev));
        }
        text += record + "\n";
    }
    return text;
}

}  // namespace

std::vector<double> stopping_table_energies_kev() {
    std::vector<double> energies;
    // The inclusive bound gives 6 × 48 + 1 = 289 energies, covering both ends of the range.
    for (int i = 0; i <= kDecades * kEnergiesPerDecade; ++i) {
        // Rounded to the five digits written in the file.
        const double e =
            kLowestEnergyKeV * std::pow(10.0, static_cast<double>(i) / kEnergiesPerDecade);
        // For i = 1, 0.01 × 10^(1/48) = 0.0104914 is stored as 0.010491.
        energies.push_back(std::stod(format("%.5g", e)));
    }
    return energies;
}

std::string write_hydrogen_stopping_table(const std::filesystem::path& input_dir) {
    return write_table(input_dir, Ion::Hydrogen, kHydrogenHeader);
}

std::string write_helium_stopping_table(const std::filesystem::path& input_dir) {
    return write_table(input_dir, Ion::Helium, kHeliumHeader);
}

}  // namespace sintrel::datagen
