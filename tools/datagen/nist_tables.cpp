/*
 * Loads a NIST mass stopping table in which a header comment names the element of each column.
 * Each column is converted to stopping per atom and stored as a log-log MonotoneCubic keyed by Z2.
 * The file is read twice: once by regex for the Z list, whose length fixes the column count, and
 * once by the numeric reader for the rows. stopping() evaluates a curve and extends it below the
 * first tabulated energy with a square-root law.
 */
#include "tools/datagen/nist_tables.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>

#include "tools/datagen/numeric_table.h"

namespace sintrel::datagen {

namespace {

// S[eV/(1E15 atoms/cm2)] = S[MeV cm2/g] x 1E6 eV/MeV x M[g/mol] / N_A x 1E15
//                         = S[MeV cm2/g] x M[g/mol] / 602.214076.
constexpr double kMassStoppingToAtomicDivisor = 602.214076;

// The Z list from the header line "... Z2 = 1(H) 2(He) 4(Be) ...".
std::vector<int> column_elements(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    // Captures the number of each "Z(Symbol)" entry; for example "4(Be)" yields 4.
    const std::regex entry(R"((\d+)\([A-Z][a-z]?\))");
    while (std::getline(in, line)) {
        // The first '#' line containing "Z2 =" decides the list, even if it yields no entries.
        if (line.empty() || line[0] != '#' || line.find("Z2 =") == std::string::npos) continue;
        std::vector<int> elements;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), entry);
             it != std::sregex_iterator(); ++it) {
            elements.push_back(std::stoi((*it)[1].str()));
        }
        return elements;
    }
    throw std::runtime_error(path.string() + ": no header line naming the elements");
}

}  // namespace

NistElementTables::NistElementTables(const std::filesystem::path& path,
                                     const std::map<int, double>& atomic_weight_u) {
    const std::vector<int> elements = column_elements(path);
    // Each row must carry the energy plus one value per listed element.
    const std::vector<NumericRow> rows = read_numeric_rows(path, elements.size() + 1);
    if (rows.size() < 2) throw std::runtime_error(path.string() + ": too few energies");
    first_energy_kev_ = rows.front()[0];
    last_energy_kev_ = rows.back()[0];
    for (std::size_t column = 0; column < elements.size(); ++column) {
        const int z2 = elements[column];
        // at() throws std::out_of_range for a listed Z that has no atomic weight. For M = 12.011 u
        // the factor is 12.011 / 602.214076 ≈ 0.01994.
        const double per_atom = atomic_weight_u.at(z2) / kMassStoppingToAtomicDivisor;
        std::vector<double> log_e;
        std::vector<double> log_s;
        for (const NumericRow& row : rows) {
            log_e.push_back(std::log(row[0]));
            // Energies and scaled stopping values must be positive for the logarithms to be
            // finite.
            log_s.push_back(std::log(row[column + 1] * per_atom));
        }
        tables_.emplace(z2, MonotoneCubic(log_e, log_s));
    }
}

double NistElementTables::stopping(int z2, double e_kev) const {
    // at() throws for a z2 that the file did not list.
    const MonotoneCubic& table = tables_.at(z2);
    if (e_kev < first_energy_kev_) {
        // Below the table the first value is scaled by sqrt(E / E_first); at a quarter of E_first
        // this gives half the first value. Above the last energy the cubic throws out_of_range.
        return std::exp(table(std::log(first_energy_kev_))) * std::sqrt(e_kev / first_energy_kev_);
    }
    return std::exp(table(std::log(e_kev)));
}

}  // namespace sintrel::datagen
