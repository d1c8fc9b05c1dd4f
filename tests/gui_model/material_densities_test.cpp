// The density table shipped with the program: its file, its look-up by
// proportions, its element densities against independent atomic densities,
// and its use for a layer whose density the user did not give.
#include "gui/model/material_densities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gui/model/density_list.h"
#include "gui/model/element_table.h"
#include "gui/model/slab_computation.h"
#include "gui/model/target_model.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

const std::filesystem::path kTableFile =
    std::filesystem::path(KORVANE_SOURCE_DIR) / "data" / "material-densities.dat";
constexpr double kAvogadro_per_mol = 6.02214076e23;

MaterialDensities ShippedTable() {
    return ReadMaterialDensities(kTableFile);
}

TEST(MaterialDensities, ParsesEntriesAndRefusesLinesThatAreNone) {
    const MaterialDensities table =
        MaterialDensities::Parse("# comment\n\nTiO2   4.23   rutile\nSi 2.329 silicon\n");
    ASSERT_EQ(table.Entries().size(), 2u);
    EXPECT_EQ(table.Entries()[0].formula, "TiO2");
    EXPECT_EQ(table.Entries()[0].density_g_cm3, 4.23);
    EXPECT_EQ(table.Entries()[0].material, "rutile");

    const std::pair<const char*, const char*> bad[] = {
        {"TiO2\n", "line 1"},   {"TiO2 heavy\n", "line 1"}, {"# c\nXq2 3.0\n", "line 2"},
        {"TiO2 0\n", "line 1"}, {"TiO2 -4.2\n", "line 1"},
    };
    for (const auto& [text, where] : bad) {
        try {
            MaterialDensities::Parse(text);
            ADD_FAILURE() << text;
        } catch (const MaterialTableError& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(ReadMaterialDensities(kTableFile.parent_path() / "no-such-table.dat"),
                 MaterialTableError);
}

TEST(MaterialDensities, FindsAMaterialByItsProportions) {
    const MaterialDensities table = ShippedTable();
    struct Case {
        const char* query;
        std::optional<double> density;
    };
    const Case cases[] = {
        {"Ti 1. O 2.", 4.23},
        {"O 2 Ti 1", 4.23},
        {"Ti 0.333 O 0.667", 4.23},
        {"Ti 2 O 4", 4.23},
        {"Ti 1 O 1.9", std::nullopt},
        {"Al 2 O 3", 3.95},
        {"Hf 1. O 2.", 9.68},
        {"Si 3 N 4", 3.17},
        {"Si 1.", 2.329},
        {"Au 1.", 19.3},
        {"Hf 1 Si 1 O 4", std::nullopt},
        {"Si_a 1 O 2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MaterialDensity> found = table.Find(c.query);
        ASSERT_EQ(found.has_value(), c.density.has_value()) << c.query;
        if (found) {
            EXPECT_EQ(found->density_g_cm3, *c.density) << c.query;
        }
    }
}

// Every element of the table against rho = N M / N_A from the ZBL-1985
// (TRIM-88) atomic densities N and atomic weights M kept for the engine's
// data, within 3 % (solid phases and handbook editions differ by that much).
TEST(MaterialDensities, ElementsAgreeWithTheAtomicDensitiesOfZbl85) {
    std::map<int, std::pair<double, double>> zbl;  // Z -> (M u, N 1E22/cm3)
    std::ifstream file(std::filesystem::path(KORVANE_SOURCE_DIR) / "tools" / "datagen" / "input" /
                       "zbl85" / "zbl85_coefficients.txt");
    ASSERT_TRUE(file);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream words(line);
        int z = 0;
        double value = 0.0;
        words >> z;
        for (int column = 0; column < 8; ++column) words >> value;
        double mass_u = 0.0;
        double atoms_1e22_cm3 = 0.0;
        words >> mass_u >> atoms_1e22_cm3;
        zbl[z] = {mass_u, atoms_1e22_cm3};
    }
    int elements = 0;
    const MaterialDensities table = ShippedTable();
    for (const MaterialDensity& entry : table.Entries()) {
        if (!IsElementSymbol(entry.formula)) continue;
        ++elements;
        const auto& [mass_u, atoms_1e22_cm3] = zbl.at(SymbolToZ(entry.formula));
        const double zbl_g_cm3 = atoms_1e22_cm3 * 1e22 * mass_u / kAvogadro_per_mol;
        EXPECT_NEAR(entry.density_g_cm3 / zbl_g_cm3, 1.0, 0.03) << entry.formula;
    }
    EXPECT_EQ(elements, 33);
}

// A new TiO2 layer of 100 A: the table's 4.23 g/cm3, not the rough 2.4
// (5.5E22 atoms/cm3 of mean mass 26.62 u), which made the areal density of
// the thickness typed 1.76 times too small.
TEST(MaterialDensities, ALayerTheUserDidNotFixTakesTheTableDensity) {
    MainParameters beam = testing::ProtonBeam100keV();
    DensityList densities{ShippedTable()};
    TargetModel model{beam, densities};
    model.ApplySettings(
        SettingsDocument::Parse("TargetColRow 4 2\n"
                                "Target 1 0 Ti 1. Ti 1. Ti 1.\n"
                                "Target 2 0 O 2. O 2. O 2.\n"
                                "Thick 0 100 2.4 0\n"));
    model.CalcAllSlabs();
    const TargetTables& tables = model.Tables();
    EXPECT_EQ(tables.Thickness(0).density_g_cm3, "4.23");
    EXPECT_EQ(tables.Thickness(0).density_flag, "T");
    // 100 A at 4.23 g/cm3 of TiO2 (79.866 g/mol, 3 atoms): 9.57E16 atoms/cm2.
    const double mean_mass_u = (47.867 + 2 * 15.999) / 3;
    const double expected_1e15 = 100e-8 * 4.23 / mean_mass_u * kAvogadro_per_mol / 1e15;
    EXPECT_NEAR(expected_1e15, 95.7, 0.1);
    EXPECT_NEAR(std::stod(tables.Slabs(0).total) / expected_1e15, 1.0, 0.01);
    EXPECT_TRUE(RoughDensityWarnings(tables).empty());

    // The user's own list comes first; a typed density stays as typed.
    densities.AddToList("TiO2", "4.0");
    model.CalcAllSlabs();
    EXPECT_EQ(tables.Thickness(0).density_g_cm3, "4");
    EXPECT_EQ(tables.Thickness(0).density_flag, "U");
}

TEST(MaterialDensities, AMaterialOutsideTheTablesIsARoughEstimateWithAWarning) {
    MainParameters beam = testing::ProtonBeam100keV();
    DensityList densities{ShippedTable()};
    TargetModel model{beam, densities};
    model.ApplySettings(
        SettingsDocument::Parse("TargetColRow 5 2\n"
                                "Target 1 0 Hf 1. Hf 1. Hf 1.\n"
                                "Target 2 0 Si 1. Si 1. Si 1.\n"
                                "Target 3 0 O 4. O 4. O 4.\n"
                                "Thick 0 50 1 0\n"));
    model.CalcAllSlabs();
    const TargetTables& tables = model.Tables();
    // HfSiO4: mean mass (178.49 + 28.0855 + 4 x 15.999)/6 = 45.10 u, so
    // 5.5E22 x 45.10 x 1.66E-24 = 4.1 g/cm3.
    EXPECT_EQ(tables.Thickness(0).density_g_cm3, "4.1");
    EXPECT_EQ(tables.Thickness(0).density_flag, "0");
    const std::vector<std::string> warnings = RoughDensityWarnings(tables);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("layer 1"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("4.1 g/cm3"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("45.10 u"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace korvane
