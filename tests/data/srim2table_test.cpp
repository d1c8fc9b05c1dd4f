// srim2table: SRIM "Stopping/Range Tables" output into the engine's
// stopping-table layout.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/srim2table/srim_output.h"
#include "tools/srim2table/stopping_table.h"
#include "tools/srim2table/table_header.h"

namespace {

using namespace sintrel::srim2table;

const std::string kExcerpt = std::string(KORVANE_DATA_TEST_FIXTURES) + "/srim_H_in_Si_excerpt.txt";

std::filesystem::path temp_file(const std::string& name, const std::string& contents) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << contents;
    return path;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A base table of five energies in which every element stops 10 eV/(1E15/cm2).
StoppingTable flat_base_table() {
    StoppingTable t;
    t.header = {"base line 1", "base line 2", "3", "4", "5", "6", "7"};
    t.energies_kev = {5.0, 50.0, 100.0, 1000.0, 5000.0};
    for (std::size_t i = 0; i < t.energies_kev.size(); ++i) {
        std::array<double, kTableElements> row;
        row.fill(10.0);
        t.stopping.push_back(row);
    }
    return t;
}

TEST(SrimOutput, ReadsIonTargetVersionAndStoppingInEngineUnits) {
    const SrimStoppingTable srim = read_srim_stopping_table(kExcerpt);
    EXPECT_EQ(srim.ion_z, 1);
    EXPECT_EQ(srim.target_z, 14);
    EXPECT_EQ(srim.version, "SRIM-2006.02");
    ASSERT_EQ(srim.energies_kev.size(), 8u);
    EXPECT_DOUBLE_EQ(srim.energies_kev.front(), 10.0);
    EXPECT_DOUBLE_EQ(srim.energies_kev.back(), 2000.0);  // "2.00 MeV"
    // 100 keV: 1.151E+01 and 2.013E-02 eV/A times 2.0093 (the printed factor
    // to eV/(1E15 atoms/cm2)).
    EXPECT_NEAR(srim.electronic[3], 11.51 * 2.0093, 1e-9);
    EXPECT_NEAR(srim.nuclear[3], 0.02013 * 2.0093, 1e-12);
}

TEST(SrimOutput, RejectsCompoundTargetsAndMissingUnitFactors) {
    const std::string text = read_text(kExcerpt);
    const std::string si_row = "     Si     14    100.00    100.00   \n";
    const std::size_t at = text.find(si_row);
    ASSERT_NE(at, std::string::npos);
    std::string compound = text;
    compound.insert(at + si_row.size(), "      O      8     66.67     53.26   \n");
    EXPECT_THROW(read_srim_stopping_table(temp_file("srim_compound.txt", compound)),
                 std::runtime_error);

    std::string no_factor = text;
    no_factor.erase(no_factor.find("eV / (1E15 atoms/cm2)"), 21);
    EXPECT_THROW(read_srim_stopping_table(temp_file("srim_no_factor.txt", no_factor)),
                 std::runtime_error);
}

TEST(StoppingTableMerge, ReplacesOneColumnAndJoinsTheBaseOutsideTheSrimRange) {
    StoppingTable table = flat_base_table();
    const SrimStoppingTable srim = read_srim_stopping_table(kExcerpt);
    EXPECT_EQ(replace_column(table, srim), 3u);  // 50, 100, 1000 keV lie in 10..2000 keV
    const std::size_t si = 13;
    // Inside: SRIM's total at the SRIM energies (100 keV is one of them).
    EXPECT_NEAR(table.stopping[2][si], (11.51 + 0.02013) * 2.0093, 1e-9);
    // 50 keV is a SRIM energy too; 1000 keV ("1.00 MeV") as well.
    EXPECT_NEAR(table.stopping[1][si], (12.49 + 0.03386) * 2.0093, 1e-9);
    EXPECT_NEAR(table.stopping[3][si], (4.073 + 0.003082) * 2.0093, 1e-9);
    // Outside: the base value scaled to meet SRIM at its first / last energy.
    EXPECT_NEAR(table.stopping[0][si], (7.267 + 0.098) * 2.0093, 1e-9);
    EXPECT_NEAR(table.stopping[4][si], (2.609 + 0.001702) * 2.0093, 1e-9);
    for (std::size_t z = 0; z < kTableElements; ++z) {
        if (z != si) {
            EXPECT_EQ(table.stopping[2][z], 10.0);
        }
    }
}

TEST(StoppingTableMerge, WritesTheEngineLayoutAndReadsItBack) {
    StoppingTable table = flat_base_table();
    const SrimStoppingTable srim = read_srim_stopping_table(kExcerpt);
    replace_column(table, srim);
    describe_replaced_columns(table, 1, {srim});
    const std::filesystem::path path = temp_file("srim_merged.dat", write_stopping_table(table));
    const StoppingTable again = read_stopping_table(path);
    EXPECT_NE(again.header[1].find("Z2 = 14 (SRIM-2006.02)"), std::string::npos);
    EXPECT_NE(again.header[3].find("base line 1"), std::string::npos);
    ASSERT_EQ(again.energies_kev, table.energies_kev);
    EXPECT_NEAR(again.stopping[2][13], table.stopping[2][13], 1e-4 * table.stopping[2][13]);
}

}  // namespace
