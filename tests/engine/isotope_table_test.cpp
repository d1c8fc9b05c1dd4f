/*
 * Tests for the isotope table. They cover reading table text into per-Z rows of mass and
 * abundance, expanding element columns into their isotopes from that table, and choosing which
 * isotopes to calculate under ALL or AVEMASS. They also check the stop messages for faulty or
 * missing files and the data file shipped in data/. table_from parses text through a string stream
 * under the name isotope.dat, and column builds an ElementColumn from a Z and an optional fixed
 * mass.
 */
#include "engine/isotope_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::kSiliconIsotopes;
using testing::stop_lines;
using testing::synthetic_isotope_table;

IsotopeTable table_from(const std::string& text) {
    std::istringstream input(text);
    return read_isotope_file(input, "isotope.dat");
}

ElementColumn column(double z, std::optional<double> chosen_mass_amu = std::nullopt) {
    ElementColumn c;
    c.z = z;
    c.chosen_mass_amu = chosen_mass_amu;
    return c;
}

TEST(IsotopeTable, ReadsMassesAndAbundancesAsFractions) {
    const IsotopeTable table = table_from(synthetic_isotope_table());
    const auto& silicon = table.of_z(14);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_DOUBLE_EQ(silicon[slot].mass_amu, kSiliconIsotopes[slot].mass_amu);
        // Abundances are read as percent and stored as fractions, so 92.2 percent would become
        // 0.922.
        EXPECT_DOUBLE_EQ(silicon[slot].abundance, kSiliconIsotopes[slot].abundance_percent * 0.01);
    }
    // A slot past an element's isotopes holds mass 0, which marks it unused.
    EXPECT_DOUBLE_EQ(silicon[3].mass_amu, 0.0);
    EXPECT_DOUBLE_EQ(table.of_z(83)[0].mass_amu, 166.0);
}

TEST(IsotopeTable, ExpandsNaturalIsotopesAndExplicitMasses) {
    const IsotopeTable table = table_from(synthetic_isotope_table());
    std::array<ElementColumn, kMaxColumns> columns{};
    columns[0] = column(14);        // "*"
    columns[1] = column(14, 28.0);  // one isotope of mass 28
    columns[3] = column(79.6);      // Z is truncated to pick the row
    expand_isotopes(table, columns);

    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_DOUBLE_EQ(columns[0].isotopes[slot].mass_amu, kSiliconIsotopes[slot].mass_amu);
    }
    EXPECT_DOUBLE_EQ(columns[1].isotopes[0].mass_amu, 28.0);
    EXPECT_DOUBLE_EQ(columns[1].isotopes[0].abundance, 1.0);
    // A fixed mass fills slot 0 with abundance 1 and clears every other slot, even though Z 14 has
    // three natural isotopes.
    for (int slot = 1; slot < kMaxIsotopes; ++slot) {
        EXPECT_DOUBLE_EQ(columns[1].isotopes[slot].mass_amu, 0.0);
        EXPECT_DOUBLE_EQ(columns[1].isotopes[slot].abundance, 0.0);
    }
    // Column 2 keeps Z 0, so expand_isotopes leaves it alone.
    EXPECT_DOUBLE_EQ(columns[2].isotopes[0].mass_amu, 0.0);  // empty column untouched
    EXPECT_DOUBLE_EQ(columns[3].isotopes[0].mass_amu, testing::kGoldIsotopes[0].mass_amu);
}

TEST(IsotopeTable, IsotopesToCalculateForAllAndAvemass) {
    const IsotopeTable table = table_from(synthetic_isotope_table());
    std::array<ElementColumn, kMaxColumns> columns{};
    columns[0] = column(14);
    columns[1] = column(14, 28.0);
    expand_isotopes(table, columns);

    const IsotopeList all = isotopes_to_calculate(columns[0], IsotopeTreatment::all);
    ASSERT_EQ(all.count, 3);  // slots without mass are never calculated
    EXPECT_DOUBLE_EQ(all.isotopes[2].mass_amu, kSiliconIsotopes[2].mass_amu);

    // AVEMASS: sum of mass x abundance, not divided by the abundance sum.
    double mass_sum = 0.0;
    double abundance_sum = 0.0;
    for (const auto& isotope : kSiliconIsotopes) {
        mass_sum += isotope.mass_amu * isotope.abundance_percent * 0.01;
        abundance_sum += isotope.abundance_percent * 0.01;
    }
    const IsotopeList average = isotopes_to_calculate(columns[0], IsotopeTreatment::average_mass);
    ASSERT_EQ(average.count, 1);
    EXPECT_NEAR(average.isotopes[0].mass_amu, mass_sum, 1e-12);
    EXPECT_NEAR(average.isotopes[0].mass_amu, 28.0855, 1e-3);  // the standard atomic weight of Si
    EXPECT_NEAR(average.isotopes[0].abundance, abundance_sum, 1e-12);

    // An explicit mass is one isotope either way.
    for (IsotopeTreatment treatment : {IsotopeTreatment::all, IsotopeTreatment::average_mass}) {
        const IsotopeList one = isotopes_to_calculate(columns[1], treatment);
        ASSERT_EQ(one.count, 1);
        EXPECT_DOUBLE_EQ(one.isotopes[0].mass_amu, 28.0);
        EXPECT_DOUBLE_EQ(one.isotopes[0].abundance, 1.0);
    }

    // An empty column has nothing to calculate.
    EXPECT_EQ(isotopes_to_calculate(columns[5], IsotopeTreatment::all).count, 0);
    EXPECT_EQ(isotopes_to_calculate(columns[5], IsotopeTreatment::average_mass).count, 0);
}

TEST(IsotopeTable, FaultyFilesStopTheRun) {
    // The ninth pair carries Z 10.
    EXPECT_EQ(stop_lines([] { table_from(synthetic_isotope_table(9)); }),
              (std::vector<std::string>{"Data File Error (isotope.dat)"}));

    // A truncated table: 40 elements only.
    std::string text = synthetic_isotope_table();
    std::size_t cut = 0;
    // Two lines per element: 80 lines hold 40 elements, so the table stops short of the rows the
    // reader needs.
    for (int line = 0; line < 80; ++line) cut = text.find('\n', cut) + 1;
    const auto lines = stop_lines([&] { table_from(text.substr(0, cut)); });
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{"Error! The file isotope.dat ends too early (after line 80)"}));

    // A mass that is no number.
    EXPECT_EQ(stop_lines([] { table_from("H 1, 1.0078, x\n"); }),
              (std::vector<std::string>{"Error! \"x\" is not a number in isotope.dat, line 1"}));
}

TEST(IsotopeTable, ReadFromTheDataFilesAndMissingFile) {
    testing::ContextFixture fixture;
    auto state = make_run_state();
    state->columns[0] = column(14);
    bool waits = false;
    // read_isotope_table opens isotope.dat from the context folder; when it is absent, the run
    // stops after a key press.
    EXPECT_EQ(stop_lines([&] { read_isotope_table(fixture.context(), *state); }, &waits),
              (std::vector<std::string>{"Cannot open file  isotope.dat"}));
    EXPECT_TRUE(waits);

    testing::write_file(fixture.folder() / "isotope.dat", synthetic_isotope_table());
    // After the file is written, the same call fills the columns of the state it is given.
    read_isotope_table(fixture.context(), *state);
    EXPECT_DOUBLE_EQ(state->columns[0].isotopes[1].mass_amu, kSiliconIsotopes[1].mass_amu);
}

// The table shipped in data/: natural silicon against the NIST isotope
// masses and the standard atomic weight 28.0855.
TEST(IsotopeTable, ShippedTableGivesNaturalSilicon) {
    // The path is built from the source directory macro, so this test reads the real data file
    // rather than the synthetic table.
    std::ifstream file(std::filesystem::path(KORVANE_SOURCE_DIR) / "data/isotope.dat");
    ASSERT_TRUE(file) << "data/isotope.dat is missing";
    const IsotopeTable table = read_isotope_file(file, "isotope.dat");
    const auto& silicon = table.of_z(14);
    double abundance_sum = 0.0;
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_NEAR(silicon[slot].mass_amu, kSiliconIsotopes[slot].mass_amu, 1e-6) << slot;
        EXPECT_NEAR(silicon[slot].abundance, kSiliconIsotopes[slot].abundance_percent * 0.01, 1e-3)
            << slot;
        abundance_sum += silicon[slot].abundance;
    }
    EXPECT_DOUBLE_EQ(silicon[3].mass_amu, 0.0);
    // The three abundances must add up to 1 within 1e-4, so natural silicon is complete in the
    // file.
    EXPECT_NEAR(abundance_sum, 1.0, 1e-4);

    ElementColumn natural = column(14);
    std::array<ElementColumn, kMaxColumns> columns{natural};
    expand_isotopes(table, columns);
    // average_mass_isotope gives the same mass-times-abundance sum that AVEMASS uses.
    EXPECT_NEAR(average_mass_isotope(columns[0]).mass_amu, 28.0855, 1e-3);
    EXPECT_EQ(isotopes_to_calculate(columns[0], IsotopeTreatment::all).count, 3);
}

}  // namespace
}  // namespace sintrel
