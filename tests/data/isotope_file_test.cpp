// "isotope.dat": two records per element for Z = 1..83, masses in u and
// abundances in percent, at most seven isotopes.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/data/data_text.h"

namespace {

using data_test::number;
using data_test::split_words;

struct ElementRow {
    std::string symbol;
    int z = 0;
    std::vector<double> masses_u;     // seven slots
    std::vector<double> percentages;  // seven slots
};

std::vector<ElementRow> read_isotope_file() {
    const std::vector<std::string> lines =
        data_test::read_lines(data_test::data_file("isotope.dat"));
    std::vector<ElementRow> rows;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const auto first = split_words(lines[i]);
        const auto second = split_words(lines[i + 1]);
        ElementRow row;
        row.symbol = first.at(0);
        row.z = static_cast<int>(number(first.at(1)));
        EXPECT_EQ(first.size(), 9u) << lines[i];
        EXPECT_EQ(second.size(), 8u) << lines[i + 1];
        EXPECT_EQ(second.at(0), row.symbol);
        for (std::size_t slot = 0; slot < 7; ++slot) {
            row.masses_u.push_back(number(first.at(2 + slot)));
            row.percentages.push_back(number(second.at(1 + slot)));
        }
        rows.push_back(row);
    }
    return rows;
}

// Abundance-weighted mass in u, as the engine's AVEMASS mode forms it
// (sum of mass x percent x 0.01, not divided by the abundance sum).
double mean_mass_u(const ElementRow& row) {
    double sum = 0.0;
    for (std::size_t slot = 0; slot < 7; ++slot)
        sum += row.masses_u[slot] * row.percentages[slot] * 0.01;
    return sum;
}

TEST(IsotopeFile, HoldsTwoRecordsPerElementForZ1To83InOrder) {
    const auto lines = data_test::read_lines(data_test::data_file("isotope.dat"));
    EXPECT_EQ(lines.size(), 166u);
    const auto rows = read_isotope_file();
    ASSERT_EQ(rows.size(), 83u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].z, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[0].symbol, "H");
    EXPECT_EQ(rows[13].symbol, "Si");
    EXPECT_EQ(rows[82].symbol, "Bi");
}

TEST(IsotopeFile, SlotsAreFilledFromTheLeftWithIncreasingMassAndPositiveAbundance) {
    for (const ElementRow& row : read_isotope_file()) {
        bool empty_seen = false;
        double previous_mass_u = 0.0;
        for (std::size_t slot = 0; slot < 7; ++slot) {
            const double mass_u = row.masses_u[slot];
            if (mass_u == 0.0) {
                empty_seen = true;
                EXPECT_EQ(row.percentages[slot], 0.0) << row.symbol;
                continue;
            }
            EXPECT_FALSE(empty_seen) << row.symbol << ": isotope after an empty slot";
            EXPECT_GT(mass_u, previous_mass_u) << row.symbol;
            EXPECT_GT(row.percentages[slot], 0.0) << row.symbol;
            previous_mass_u = mass_u;
        }
        EXPECT_GT(row.masses_u[0], 0.0) << row.symbol << " has no isotope";
    }
}

TEST(IsotopeFile, AbundancesOfEveryElementSumToOneHundredPercent) {
    // Also for Cd, Sn, Te and Xe, whose least abundant isotopes do not fit
    // the seven slots: otherwise their yields and mean masses come out low.
    for (const ElementRow& row : read_isotope_file()) {
        double sum = 0.0;
        for (double percent : row.percentages) sum += percent;
        EXPECT_NEAR(sum, 100.0, 2e-4) << row.symbol;
    }
}

TEST(IsotopeFile, SiliconHasItsThreeNaturalIsotopes) {
    // IUPAC 1997 representative composition and AME1995 masses.
    const ElementRow si = read_isotope_file().at(13);
    const double masses_u[3] = {27.9769265, 28.9764947, 29.9737702};
    const double percentages[3] = {92.2297, 4.6832, 3.0872};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_NEAR(si.masses_u[slot], masses_u[slot], 1e-6);
        EXPECT_NEAR(si.percentages[slot], percentages[slot], 1e-6);
    }
    for (std::size_t slot = 3; slot < 7; ++slot) EXPECT_EQ(si.masses_u[slot], 0.0);
}

// Mean mass of each element from its complete natural composition, read from
// the generator's input compilation (all isotopes, no slot limit).
std::map<int, double> full_composition_mean_mass_u() {
    std::map<int, double> mean_u;
    const std::string path = std::string(KORVANE_PHYSDATA_DIR) + "/isotopes/nist_isotopes_all.txt";
    for (const std::string& line : data_test::read_lines(path)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<double> v = data_test::numbers(line);  // Z A mass fraction
        mean_u[static_cast<int>(v.at(0))] += v.at(2) * v.at(3);
    }
    return mean_u;
}

TEST(IsotopeFile, MeanMassesMatchTheCompleteNaturalComposition) {
    // Elements that fit the seven slots agree to rounding. For Cd, Sn, Te and
    // Xe the dropped isotopes' abundance moved to kept neighbours; measured:
    // Cd exact, Sn +0.047%, Xe +0.004%, Te +0.001%.
    const auto full_u = full_composition_mean_mass_u();
    for (const ElementRow& row : read_isotope_file()) {
        const auto found = full_u.find(row.z);
        if (found == full_u.end()) continue;  // Tc, Pm
        const bool truncated = row.z == 50 || row.z == 52 || row.z == 54;
        const double tolerance = truncated ? 5e-4 : 1e-7;
        EXPECT_NEAR(mean_mass_u(row), found->second, tolerance * found->second) << row.symbol;
    }
}

TEST(IsotopeFile, MeanMassesMatchStandardAtomicWeights) {
    // IUPAC standard atomic weights, within 0.01%.
    const std::map<int, double> standard_weight_u = {{6, 12.0107},   {14, 28.0855}, {26, 55.845},
                                                     {29, 63.546},   {48, 112.411}, {79, 196.96655},
                                                     {83, 208.98038}};
    const auto rows = read_isotope_file();
    for (const auto& [z, weight_u] : standard_weight_u) {
        const ElementRow& row = rows.at(static_cast<std::size_t>(z - 1));
        EXPECT_NEAR(mean_mass_u(row), weight_u, 1e-4 * weight_u) << row.symbol;
    }
}

TEST(IsotopeFile, ElementsWithoutNaturalIsotopesHaveOneStandInIsotope) {
    // Tc and Pm: the isotope named in the standard atomic weight table, 98Tc
    // and 145Pm (AME masses), at 100 percent.
    const auto rows = read_isotope_file();
    const struct {
        int z;
        double mass_u;
    } cases[] = {{43, 97.907216}, {61, 144.912744}};
    for (const auto& c : cases) {
        const ElementRow& row = rows.at(static_cast<std::size_t>(c.z - 1));
        EXPECT_NEAR(row.masses_u[0], c.mass_u, 1e-6) << row.symbol;
        EXPECT_DOUBLE_EQ(row.percentages[0], 100.0) << row.symbol;
        EXPECT_EQ(row.masses_u[1], 0.0) << row.symbol;
    }
}

TEST(IsotopeFile, ElementsWithMoreThanSevenIsotopesLoseTheirRarest) {
    const auto rows = read_isotope_file();
    const struct {
        int z;
        std::vector<int> dropped_mass_numbers;
        double lightest_kept_u;
    } cases[] = {{48, {108}, 105.906458},
                 {50, {112, 114, 115}, 115.901744},
                 {52, {120}, 121.903047},
                 {54, {124, 126}, 127.903530}};
    for (const auto& c : cases) {
        const ElementRow& row = rows.at(static_cast<std::size_t>(c.z - 1));
        EXPECT_NEAR(row.masses_u[0], c.lightest_kept_u, 1e-5) << row.symbol;
        EXPECT_GT(row.masses_u[6], 0.0) << row.symbol << " should fill all seven slots";
        for (double mass_u : row.masses_u) {
            for (int dropped : c.dropped_mass_numbers) {
                EXPECT_GT(std::fabs(mass_u - dropped), 0.5) << row.symbol << " kept A=" << dropped;
            }
        }
    }
}

}  // namespace
