/*
 * Checks that the target model keeps its per-layer tables aligned: the composition grid, its Pcl
 * and Asymmetry companion grids, and the thickness, diffusion and slab tables. LayerRow gathers
 * one row from every table, and Rows turns a whole target into a comparable vector. NewLayer,
 * Placeholder and Renumbered build the rows each edit should produce. The tests insert, delete and
 * shift cells, then compare whole targets. Later tests check the order CollectElements reads
 * element names in, and the defaults RebuildElementLists gives to each element list.
 */
#include "gui/model/target_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui/model/target_element_lists.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::RowCells;

// One row across all six per-layer tables.
struct LayerRow {
    // Text of column 0 of the Composition grid, the layer number shown in the row.
    std::string number;
    // These three hold columns 1 to the last of each grid, read with RowCells.
    std::vector<std::string> composition;
    std::vector<std::string> pcl;
    std::vector<std::string> asymmetry;
    LayerThickness thickness;
    std::string diffusion;
    LayerSlabs slabs;
    // The defaulted equality compares every field, so a single table falling out of step fails the
    // comparison of whole rows.
    friend bool operator==(const LayerRow&, const LayerRow&) = default;
};

// Prints the number, composition cells, thickness, diffusion and slabs; the Pcl and Asymmetry
// cells are not written out.
std::ostream& operator<<(std::ostream& out, const LayerRow& row) {
    out << "#" << row.number << " [";
    for (const std::string& cell : row.composition) out << "'" << cell << "' ";
    return out << "] " << row.thickness.thickness_A << "/" << row.thickness.density_g_cm3 << "/"
               << row.thickness.density_flag << " diffu '" << row.diffusion << "' slabs "
               << row.slabs.slab_thickness << "*" << row.slabs.slab_count;
}

// The row index is 0-based, while the number field is the text in the grid, such as "1".
LayerRow RowOf(const TargetTables& tables, int row) {
    return {tables.Cell(ElementGrid::Composition, 0, row),
            RowCells(tables, ElementGrid::Composition, row),
            RowCells(tables, ElementGrid::Pcl, row),
            RowCells(tables, ElementGrid::Asymmetry, row),
            tables.Thickness(row),
            tables.Diffusion(row),
            tables.Slabs(row)};
}

// RowCount includes the trailing placeholder row, so TwoLayers yields three rows.
std::vector<LayerRow> Rows(const TargetTables& tables) {
    std::vector<LayerRow> rows;
    for (int row = 0; row < tables.RowCount(); ++row) rows.push_back(RowOf(tables, row));
    return rows;
}

// Two layers with different values in every table.
TargetTables TwoLayers() {
    // MakeTarget writes the same cells into all three grids. The Pcl and Asymmetry edits below
    // make the grids differ, so a row moved in only one grid shows up.
    TargetTables tables =
        MakeTarget({{{"Si 1.", "O  2."}, "100", "2.2", "1"}, {{"Hf 1."}, "30", "9.68", "U"}});
    tables.SetCell(ElementGrid::Pcl, 1, 0, "Si 0.3");
    tables.SetCell(ElementGrid::Asymmetry, 2, 0, "O  1.2");
    tables.SetDiffusion(0, "0.5");
    tables.SetDiffusion(1, "0.0");
    // Slabs are thickness, count and total: 1.35 × 49 = 66.15 and 0.92 × 20 = 18.40.
    tables.Slabs(0) = {"1.35", "49", "66.15"};
    tables.Slabs(1) = {"0.92", "20", "18.40"};
    return tables;
}

// Three empty cells per grid, because TwoLayers is 2 + 2 = 4 columns wide and column 0 holds the
// number. A new layer's diffusion is "0.0".
LayerRow NewLayer(const std::string& number) {
    return {number, {"", "", ""},   {"", "", ""}, {"", "", ""}, NewLayerThickness(),
            "0.0",  NewLayerSlabs()};
}

// The placeholder differs from a new layer only by its empty diffusion, as the empty target's
// single row shows.
LayerRow Placeholder(const std::string& number) {
    LayerRow row = NewLayer(number);
    row.diffusion.clear();
    return row;
}

// Takes the row by value, so the caller's expected row is left unchanged.
LayerRow Renumbered(LayerRow row, const std::string& number) {
    row.number = number;
    return row;
}

// Two columns means the number column plus one element column. The single row is the placeholder:
// it is numbered "1" but is not counted by LayerCount.
TEST(TargetTables, EmptyTarget) {
    const TargetTables tables;
    EXPECT_EQ(tables.ColumnCount(), 2);
    EXPECT_EQ(tables.RowCount(), 1);
    EXPECT_EQ(tables.LayerCount(), 0);
    EXPECT_EQ(tables.Cell(ElementGrid::Composition, 0, 0), "1");
    EXPECT_EQ(tables.Thickness(0), (LayerThickness{"10.0", "5.0", "0"}));
    EXPECT_EQ(tables.Diffusion(0), "");
    EXPECT_EQ(tables.Slabs(0), (LayerSlabs{"1.0", "1", "1.0"}));
}

TEST(TargetTables, InsertLayerKeepsTheSixTablesInStep) {
    const TargetTables original = TwoLayers();
    const std::vector<LayerRow> before = Rows(original);
    ASSERT_EQ(before.size(), 3u);
    const LayerRow first = before[0];
    const LayerRow second = before[1];

    struct Case {
        int row;
        std::vector<LayerRow> expected;
    };
    // Rows 0 and 1 push later layers down and renumber them. Row 2 is the placeholder itself, and
    // the placeholder stays last as row "4".
    const Case cases[] = {
        {0, {NewLayer("1"), Renumbered(first, "2"), Renumbered(second, "3"), Placeholder("4")}},
        {1, {first, NewLayer("2"), Renumbered(second, "3"), Placeholder("4")}},
        // At the placeholder's row: a new last layer.
        {2, {first, second, NewLayer("3"), Placeholder("4")}},
    };
    // Each case starts from a fresh copy, so inserts do not pile up.
    for (const Case& c : cases) {
        TargetTables tables = original;
        tables.InsertLayer(c.row);
        EXPECT_EQ(Rows(tables), c.expected) << "insert at " << c.row;
    }

    // After the placeholder: the placeholder, with what was typed into it,
    // becomes a layer.
    TargetTables tables = original;
    // SetElementCells writes one text into all three grids at column 1 of row 2, the placeholder.
    tables.SetElementCells(1, 2, "N  1.");
    tables.Thickness(2).thickness_A = "55";
    // Row 3 is one past the placeholder. The placeholder keeps its typed cells and thickness,
    // takes diffusion "0.0" like a new layer, and a fresh placeholder "4" follows.
    tables.InsertLayer(3);
    LayerRow former_placeholder = NewLayer("3");
    former_placeholder.composition[0] = former_placeholder.pcl[0] =
        former_placeholder.asymmetry[0] = "N  1.";
    former_placeholder.thickness.thickness_A = "55";
    EXPECT_EQ(Rows(tables),
              (std::vector<LayerRow>{first, second, former_placeholder, Placeholder("4")}));

    // With four rows now, row 6 and row -1 are both rejected.
    EXPECT_THROW(tables.InsertLayer(6), std::out_of_range);
    EXPECT_THROW(tables.InsertLayer(-1), std::out_of_range);
}

TEST(TargetTables, DeleteLayerKeepsTheSixTablesInStep) {
    const TargetTables original = TwoLayers();
    const std::vector<LayerRow> before = Rows(original);

    TargetTables tables = original;
    tables.DeleteLayer(0);
    EXPECT_EQ(Rows(tables), (std::vector<LayerRow>{Renumbered(before[1], "1"), Placeholder("2")}));

    tables = original;
    // Text typed into the placeholder does not survive a delete: the expected placeholder
    // afterwards is a fresh one.
    tables.Thickness(2).thickness_A = "typed into the placeholder";
    tables.DeleteLayer(1);
    EXPECT_EQ(Rows(tables), (std::vector<LayerRow>{before[0], Placeholder("2")}));

    // Row 1 is now the placeholder, which cannot be deleted.
    EXPECT_THROW(tables.DeleteLayer(1), std::out_of_range);  // the placeholder
    tables.DeleteLayer(0);
    EXPECT_EQ(Rows(tables), (std::vector<LayerRow>{Placeholder("1")}));
    EXPECT_THROW(tables.DeleteLayer(0), std::out_of_range);

    // Insert and delete at the same row give the target back.
    tables = original;
    // Compares the whole TargetTables, not just the rows that Rows reads.
    tables.InsertLayer(1);
    tables.DeleteLayer(1);
    EXPECT_EQ(tables, original);
}

TEST(TargetTables, ShiftsMoveAllThreeGrids) {
    // The widest layer has three cells, so there are 3 + 2 = 5 columns and four element cells per
    // row.
    TargetTables tables = MakeTarget({{{"Si 1.", "O  2.", "N  3."}}, {{"Hf 1.", "", "C 1."}}});
    tables.SetCell(ElementGrid::Pcl, 3, 1, "C 0.5");
    // Removes column 2 of row 1 in every grid; the cells to its right move left and the last cell
    // becomes empty, so "C 0.5" moves from column 3 to column 2 in Pcl.
    tables.ShiftRowCellsLeft(2, 1);
    EXPECT_EQ(RowCells(tables, ElementGrid::Composition, 1),
              (std::vector<std::string>{"Hf 1.", "C 1.", "", ""}));
    EXPECT_EQ(RowCells(tables, ElementGrid::Pcl, 1),
              (std::vector<std::string>{"Hf 1.", "C 0.5", "", ""}));
    // Removes column 1 from every row of every grid.
    tables.ShiftColumnsLeft(1);
    EXPECT_EQ(RowCells(tables, ElementGrid::Asymmetry, 0),
              (std::vector<std::string>{"O  2.", "N  3.", "", ""}));
    EXPECT_EQ(RowCells(tables, ElementGrid::Composition, 1),
              (std::vector<std::string>{"C 1.", "", "", ""}));
    tables.RemoveLastColumn();
    EXPECT_EQ(tables.ColumnCount(), 4);
}

// Names are taken column by column, top to bottom within a column. The amount after the symbol is
// dropped, while tags such as _a are kept. Repeats count once. In the last case, row 1's H repeats
// row 0's, so Na would be the eleventh distinct name.
TEST(CollectElements, ColumnsThenRowsAtMostTen) {
    struct Case {
        const char* name;
        std::vector<testing::TestLayer> layers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"column by column",
         {{{"Si 1.", "O 2."}}, {{"Hf 1.", "O 2.", "N 1."}}, {{"Si 1."}}},
         {"Si", "Hf", "O", "N"}},
        {"tags make names", {{{"Si 1.", "Si_a 1."}}, {{"Si_b 1."}}}, {"Si", "Si_b", "Si_a"}},
        {"empty cells skipped", {{{"", "O 2."}}, {{"", "", "N 1."}}}, {"O", "N"}},
        {"eleventh name left out",
         {{{"H 1", "He 1", "Li 1", "Be 1", "B 1", "C 1", "N 1", "O 1", "F 1", "Ne 1"}},
          {{"H 2", "", "", "", "", "", "", "", "", "", "Na 1"}}},
         {"H", "He", "Li", "Be", "B", "C", "N", "O", "F", "Ne"}},
        {"no layer", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectElements(MakeTarget(c.layers)), c.expected) << c.name;
    }
}

TEST(RebuildElementLists, ListsFollowTheElementList) {
    TargetTables tables = MakeTarget({{{"Si 1.", "O 2."}}, {{"Hf 1."}}});
    // Expected result: N is not in the target and is dropped. Si's "x" is kept as typed. O's 1.05
    // is rewritten as "1.050", and the missing Hf gets "1.000". The order follows CollectElements:
    // Si, Hf, then O.
    tables.List(ElementList::StopCorre) = {{"N", "0.9"}, {"O", "1.05"}, {"Si", "x"}};
    tables.List(ElementList::MassList) = {{"Si", "28"}};
    // The charge-exchange values travel as a row of the equilibrium list.
    tables.List(ElementList::ChExcEquili) = {{"Hf", "0.5"}, {"O", "0.25"}};
    // These names are not used. Values pair with the equilibrium list's rows by position, so 0.6
    // goes to Hf and 0.7 to O.
    tables.List(ElementList::ChExcIni) = {{"?", "0.6"}, {"?", "0.7"}};
    // Only Hf gets 0.1; Si and O receive the default "0.200". The empty ChExcReg gives "0.500" to
    // all, and the unset StrgCorre gives "1.000".
    tables.List(ElementList::ChExcCap) = {{"?", "0.1"}};
    tables.List(ElementList::ChExcReg) = {};
    RebuildElementLists(tables);

    using Rows = std::vector<ElementListRow>;
    EXPECT_EQ(tables.List(ElementList::StopCorre),
              (Rows{{"Si", "x"}, {"Hf", "1.000"}, {"O", "1.050"}}));
    EXPECT_EQ(tables.List(ElementList::StrgCorre),
              (Rows{{"Si", "1.000"}, {"Hf", "1.000"}, {"O", "1.000"}}));
    EXPECT_EQ(tables.List(ElementList::MassList), (Rows{{"Si", "28"}, {"Hf", "*"}, {"O", "*"}}));
    EXPECT_EQ(tables.List(ElementList::ChExcEquili),
              (Rows{{"Si", "1.000"}, {"Hf", "0.500"}, {"O", "0.250"}}));
    EXPECT_EQ(tables.List(ElementList::ChExcIni),
              (Rows{{"Si", "1.000"}, {"Hf", "0.600"}, {"O", "0.700"}}));
    EXPECT_EQ(tables.List(ElementList::ChExcCap),
              (Rows{{"Si", "0.200"}, {"Hf", "0.100"}, {"O", "0.200"}}));
    EXPECT_EQ(tables.List(ElementList::ChExcReg),
              (Rows{{"Si", "0.500"}, {"Hf", "0.500"}, {"O", "0.500"}}));

    // An element gone from the target leaves the lists.
    tables.SetElementCells(1, 1, "");
    RebuildElementLists(tables);
    EXPECT_EQ(tables.List(ElementList::ChExcIni), (Rows{{"Si", "1.000"}, {"O", "0.700"}}));
}

}  // namespace
}  // namespace korvane
