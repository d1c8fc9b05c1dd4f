#include "gui/model/element_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "gui/model/element_data.h"

namespace korvane {
namespace {

TEST(ElementTable, SymbolToZ) {
    struct Case {
        const char* symbol;
        int z;
    };
    const Case cases[] = {
        {"H", 1},  {"He", 2},   {"Si", 14},  {"Au", 79},   {"Lr", 103},      {"Rf", 0},
        {"", 0},   {"   ", 0},  {" Si", 14}, {"Si\n", 14}, {"\tSi\r\n", 14}, {"SI", 0},
        {"si", 0}, {"Si x", 0}, {"Si_a", 0}, {"O ", 8},    {"Xx", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolToZ(c.symbol), c.z) << '"' << c.symbol << '"';
        EXPECT_EQ(IsElementSymbol(c.symbol), c.z != 0) << '"' << c.symbol << '"';
    }
}

TEST(ElementTable, ZToSymbolIsPaddedToTwoCharacters) {
    struct Case {
        int z;
        const char* symbol;
    };
    const Case cases[] = {{1, "H "},   {8, "O "}, {14, "Si"}, {92, "U "},
                          {103, "Lr"}, {0, ""},   {104, ""},  {-3, ""}};
    for (const Case& c : cases) EXPECT_EQ(ZToSymbol(c.z), c.symbol) << c.z;
}

TEST(ElementTable, SymbolsAndNumbersRoundTripForEveryElement) {
    std::set<std::string> seen;
    for (int z = 1; z <= kElementCount; ++z) {
        const std::string symbol = ZToSymbol(z);
        ASSERT_EQ(symbol.size(), 2u) << z;
        EXPECT_EQ(SymbolToZ(symbol), z) << symbol;
        EXPECT_TRUE(seen.insert(symbol).second) << "duplicate symbol " << symbol;
    }
}

TEST(ElementTable, ZToMass) {
    struct Case {
        int z;
        double mass_u;
    };
    const Case cases[] = {{1, 1.00794},   {14, 28.0855}, {43, 99.0}, {79, 196.9665},
                          {92, 238.0289}, {103, 262.0},  {104, 1.0}, {0, 1.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ZToMass(c.z), c.mass_u) << c.z;
}

TEST(ElementTable, MassToZ) {
    struct Case {
        double mass_u;
        int z;
    };
    const Case cases[] = {
        {28.0, 14},    // Si, 28.0855
        {28.1, 15},    // P
        {39.0, 18},    // Ar 39.948 is caught before K 39.0983
        {58.8, 27},    // Co 58.9332 before Ni 58.69
        {210.0, 84},   // Po and At share 210: the lower Z
        {247.0, 96},   // Cm and Bk
        {262.0, 103},  // Lr, the heaviest
        {262.01, 0},  {1000.0, 0}, {1.00794, 1}, {0.0, 1}, {-5.0, 1}, {1.008, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(MassToZ(c.mass_u), c.z) << c.mass_u;
}

// The lowest Z whose standard mass reaches the given mass, by an upward search.
int LowestZHolding(double mass_u) {
    for (int z = 1; z <= kElementCount; ++z) {
        if (ZToMass(z) >= mass_u) return z;
    }
    return 0;
}

TEST(ElementTable, MassToZIsTheLowestZThatHoldsTheMassAndSkipsTheInversions) {
    const std::set<int> never_found{19, 28, 53, 91, 93};  // K, Ni, I, Pa, Np
    for (int step = 0; step <= 26500; ++step) {
        const double mass_u = step * 0.01;
        const int z = MassToZ(mass_u);
        ASSERT_EQ(z, LowestZHolding(mass_u)) << mass_u;
        ASSERT_EQ(never_found.count(z), 0u) << mass_u;
    }
}

TEST(ElementTable, IsotopesNearMass) {
    struct Case {
        double mass_u;
        const char* labels;
    };
    const Case cases[] = {
        {12.0, "C12(98.9), "},
        {28.0, ""},  // Si28 lies 0.023 below, Si29 0.98 above
        {27.5, "Si28(92.2), "},
        {39.5, "Ar40(99.6), K40(0.0), Ca40(96.9), "},
        {1.0, "H1(100.0), "},
        {11.25, ""},  // C12 exactly 0.75 above: the window is open
        {11.2500001, "C12(98.9), "},
        {205.0, ""},  // the table ends with Hg204
        {-10.0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(IsotopesNearMass(c.mass_u), c.labels) << c.mass_u;
}

// The isotope table as a whole: 271 entries, H to Hg, ordered by Z and then
// by mass number, each mass within half a unit of its mass number.
TEST(ElementTable, IsotopeTableIsOrderedAndConsistent) {
    const auto isotopes = IsotopeEntries();
    ASSERT_EQ(isotopes.size(), 271u);
    int previous_z = 0;
    int previous_mass_number = 0;
    std::set<int> elements_with_isotopes;
    for (const IsotopeEntry& isotope : isotopes) {
        const std::string label(isotope.label);
        const std::size_t digits = label.find_first_of("0123456789");
        const std::size_t parenthesis = label.find('(');
        ASSERT_NE(digits, std::string::npos) << label;
        ASSERT_NE(parenthesis, std::string::npos) << label;
        const int z = SymbolToZ(label.substr(0, digits));
        const int mass_number = std::atoi(label.substr(digits, parenthesis - digits).c_str());
        ASSERT_GT(z, 0) << label;
        EXPECT_LE(z, 80) << label;
        EXPECT_TRUE(z > previous_z || (z == previous_z && mass_number > previous_mass_number))
            << label;
        EXPECT_LT(std::abs(isotope.mass_u - mass_number), 0.5) << label;
        EXPECT_EQ(label.back(), ')') << label;
        previous_z = z;
        previous_mass_number = mass_number;
        elements_with_isotopes.insert(z);
    }
    EXPECT_EQ(elements_with_isotopes.size(), 80u);
    EXPECT_EQ(isotopes.back().label, "Hg204(6.8)");
}

}  // namespace
}  // namespace korvane
