#include "gui/model/density_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/density_formula.h"
#include "gui/model/settings_text_writer.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(ParseFormula, Examples) {
    struct Case {
        const char* formula;
        bool valid;
        std::vector<FormulaPair> pairs;
    };
    const Case cases[] = {
        {"SiO2", true, {{"Si", "1"}, {"O", "2"}}},
        {"Al2O3", true, {{"Al", "2"}, {"O", "3"}}},
        {"C2H5OH", true, {{"C", "2"}, {"H", "6"}, {"O", "1"}}},
        {"HfO1.5", true, {{"Hf", "1"}, {"O", "1.5"}}},
        {"SiOO", true, {{"Si", "1"}, {"O", "2"}}},
        {"H0.1H0.2", true, {{"H", "0.3"}}},
        // a layer's query: names and first amounts joined
        {"Si 1.O 2.", true, {{"Si", "1."}, {"O", "2."}}},
        // anything before the first upper-case letter is ignored
        {"2 x-SiO2", true, {{"Si", "1"}, {"O", "2"}}},
        // every upper-case letter starts an element: S 1, I 2
        {"SI2", true, {{"S", "1"}, {"I", "2"}}},
        {"HHeLiBeBCNOFNe",
         true,
         {{"H", "1"},
          {"He", "1"},
          {"Li", "1"},
          {"Be", "1"},
          {"B", "1"},
          {"C", "1"},
          {"N", "1"},
          {"O", "1"},
          {"F", "1"},
          {"Ne", "1"}}},
    };
    for (const Case& c : cases) {
        const ParsedFormula parsed = ParseFormula(c.formula);
        EXPECT_EQ(parsed.valid, c.valid) << c.formula;
        EXPECT_EQ(parsed.pairs, c.pairs) << c.formula;
    }
}

TEST(ParseFormula, Refused) {
    const char* const refused[] = {
        "Xx2",               // not an element
        "Si_a 1.O 2.",       // the tag joins the symbol: Sia
        "Si1.2.3",           // amount not a number
        "",                  // no element at all
        "sio2",              // nothing upper-case
        "HHeLiBeBCNOFNeNa",  // eleven pairs
        "SiOOOOOOOOOO",      // eleven pairs, even if only two elements
    };
    for (const char* formula : refused) {
        EXPECT_FALSE(ParseFormula(formula).valid) << formula;
    }
}

TEST(DensityList, FindDensityMatchesElementsAndAmounts) {
    DensityList list;
    ASSERT_TRUE(list.AddToList("SiO2", "2.2"));
    ASSERT_TRUE(list.AddToList("HfO1.5", "0"));     // a density of 0 is passed over...
    ASSERT_TRUE(list.AddToList("HfO1.5", "9.68"));  // ...in favour of the next match
    ASSERT_TRUE(list.AddToList("Al2O3", "3.95"));
    struct Case {
        const char* query;
        std::optional<double> density;
    };
    const Case cases[] = {
        {"Si 1.O 2.", 2.2},
        {"O 2.Si 1.", 2.2},               // order does not matter
        {"Si 1.O 1.O 1.", 2.2},           // repeated elements count by their sum
        {"Si 0.5O 1.0", std::nullopt},    // same ratio, other amounts
        {"Si 1.O 2.N 1.", std::nullopt},  // one element more
        {"Si 1.", std::nullopt},
        {"Si_a 1.O 2.", std::nullopt},  // a tagged name never matches
        {"Hf 1O 1.5", 9.68},
        {"Al 2.O 3.", 3.95},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.FindDensity(c.query), c.density) << c.query;
    }
}

TEST(DensityList, EntriesThatCannotBeUsedArePassedOver) {
    SettingsDocument document = SettingsDocument::Parse(
        "DensityListRow 5\n"
        "Density 1 Xx2 1.0\n"
        "Density 2 SiO2 dense\n"
        "Density 3 SiO2 2.65\n");
    DensityList list;
    list.ApplySettings(document);
    EXPECT_EQ(list.FindDensity("SiO2"), 2.65);
}

TEST(DensityList, AddAndDelete) {
    DensityList list;
    int changes = 0;
    list.SetModifiedListener([&] { ++changes; });
    EXPECT_EQ(list.RowCount(), 2);  // header and the empty last row

    EXPECT_TRUE(list.AddToList("SiO2", "2.2"));
    EXPECT_TRUE(list.AddToList("Al2O3", "3.95"));
    EXPECT_FALSE(list.AddToList("Xx2", "1.0"));
    EXPECT_FALSE(list.AddToList("TiO2", "4,2"));  // density not a number
    EXPECT_EQ(list.RowCount(), 4);
    EXPECT_EQ(changes, 2);

    EXPECT_FALSE(list.DeleteRow(0));  // header
    EXPECT_FALSE(list.DeleteRow(3));  // empty last row
    EXPECT_TRUE(list.DeleteRow(1));
    EXPECT_EQ(list.Entries(), (std::vector<DensityEntry>{{"Al2O3", "3.95"}}));
    EXPECT_EQ(changes, 3);
}

TEST(DensityList, SettingsRoundTripKeepsFormulasWithBlanks) {
    DensityList list;
    ASSERT_TRUE(list.AddToList("SiO2", "2.2"));
    ASSERT_TRUE(list.AddToList("Hf O2", "9.68"));
    SettingsTextWriter writer;
    list.WriteSettings(writer);
    EXPECT_EQ(writer.Text(),
              "DensityListRow 4\n"
              "Density 1 SiO2 2.2\n"
              "Density 2 \"Hf O2\" 9.68\n");

    DensityList read;
    read.ApplySettings(SettingsDocument::Parse(writer.Text()));
    EXPECT_EQ(read.Entries(), list.Entries());
    EXPECT_EQ(read.FindDensity("Hf 1.O 2."), 9.68);
}

TEST(DensityList, ReadDensityList) {
    TempFolder folder;
    WriteFile(folder / "Korvane.mei",
              "Mode 1\n"
              "DensityListRow 5\n"
              "Density 1 SiO2 2.2\n"
              "Density 3 Al2O3 3.95\n"
              "Density 4 TiO2 4.2\n"  // the empty last row: ignored
              "Density 0 Header x\n");
    DensityList list;
    ASSERT_TRUE(list.AddToList("ZrO2", "5.68"));
    EXPECT_TRUE(list.ReadDensityList(folder / "Korvane.mei"));
    EXPECT_EQ(list.Entries(),
              (std::vector<DensityEntry>{{"SiO2", "2.2"}, {"", ""}, {"Al2O3", "3.95"}}));

    // An empty row is not written back.
    SettingsTextWriter writer;
    list.WriteSettings(writer);
    EXPECT_EQ(writer.Text(), "DensityListRow 5\nDensity 1 SiO2 2.2\nDensity 3 Al2O3 3.95\n");

    EXPECT_FALSE(list.ReadDensityList(folder / "missing.mei"));
    EXPECT_TRUE(list.Entries().empty());

    // A row count beyond reason is held to a bound instead of taking all memory.
    list.ApplySettings(SettingsDocument::Parse("DensityListRow 999999999999\n"));
    EXPECT_LE(list.Entries().size(), 10000u);
}

}  // namespace
}  // namespace korvane
