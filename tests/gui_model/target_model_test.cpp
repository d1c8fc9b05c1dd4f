#include "gui/model/target_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gui/model/target_element_lists.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

using testing::ProtonBeam100keV;
using testing::RowCells;
using Cells = std::vector<std::string>;

// Two layers: Si 1, O 2 (100 Å, 2.2 fixed) over Hf 1 (30 Å, 13.3 fixed).
constexpr const char* kTwoLayers =
    "TargetColRow 4 3\n"
    "Target 1 0 Si 1. Si 0.5 Si 1.1\n"
    "Target 2 0 O 2. O 0.6 O 1.2\n"
    "Target 1 1 Hf 1. Hf 0.7 Hf 1.3\n"
    "Thick 0 100 2.2 1\n"
    "Thick 1 30 13.3 1\n";

// A periodic table that answers with one symbol, or is cancelled.
struct FakePeriodicTable {
    std::optional<std::string> answer;
    int shown = 0;
    ElementPicker Picker() {
        return [this] {
            ++shown;
            return answer;
        };
    }
};

class TargetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.SetModifiedListener([this] { ++modified; });
        model.SetChangeListener([this] { ++changed; });
    }
    void Load(const std::string& settings) {
        model.ApplySettings(SettingsDocument::Parse(settings));
        modified = 0;
        changed = 0;
    }
    const TargetTables& Tables() const { return model.Tables(); }

    MainParameters beam = ProtonBeam100keV();
    DensityList densities;
    TargetModel model{beam, densities};
    int modified = 0;
    int changed = 0;
};

TEST_F(TargetModelTest, LeftClickOnALayerNumberInsertsALayerWithThePickedElement) {
    Load(kTwoLayers);
    FakePeriodicTable table{"O "};
    EXPECT_EQ(model.ClickElementGrid(0, 1, MouseButton::Left, table.Picker()),
              CellClickOutcome::ElementAdded);
    EXPECT_EQ(table.shown, 1);
    ASSERT_EQ(Tables().LayerCount(), 3);
    for (ElementGrid grid : kElementGrids) {
        EXPECT_EQ(RowCells(Tables(), grid, 1), (Cells{"O  1.", "", ""}));
    }
    // The new layer is computed at once: rough density of oxygen,
    // 15.9994·5.5e22·1.66e-24 = 1.46.
    EXPECT_EQ(Tables().Thickness(1), (LayerThickness{"10.0", "1.5", "0"}));
    EXPECT_NE(Tables().Slabs(1), NewLayerSlabs());
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Composition, 2), (Cells{"Hf 1.", "", ""}));
    EXPECT_EQ(Tables().Cell(ElementGrid::Composition, 0, 3), "4");
    EXPECT_EQ(Tables().List(ElementList::MassList).size(), 3u);
    EXPECT_GT(modified, 0);
}

TEST_F(TargetModelTest, CancelledPickLeavesTheTargetAsItWas) {
    Load(kTwoLayers);
    const TargetTables before = Tables();
    FakePeriodicTable table{std::nullopt};
    EXPECT_EQ(model.ClickElementGrid(0, 0, MouseButton::Left, table.Picker()),
              CellClickOutcome::PickCancelled);
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(model.ClickElementGrid(3, 1, MouseButton::Left, table.Picker()),
              CellClickOutcome::PickCancelled);
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(table.shown, 2);
}

TEST_F(TargetModelTest, RightClickCopiesTheLayerBelow) {
    Load(kTwoLayers);
    FakePeriodicTable table{"N "};
    EXPECT_EQ(model.ClickElementGrid(0, 1, MouseButton::Right, table.Picker()),
              CellClickOutcome::LayerCopied);
    EXPECT_EQ(table.shown, 0);
    ASSERT_EQ(Tables().LayerCount(), 3);
    for (ElementGrid grid : kElementGrids) {
        EXPECT_EQ(RowCells(Tables(), grid, 1), RowCells(Tables(), grid, 2));
    }
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Pcl, 1), (Cells{"Hf 0.7", "", ""}));
    // Angstrom mode: density and flag copied, the thickness that of a new layer.
    EXPECT_EQ(Tables().Thickness(1), (LayerThickness{"10.0", "13.3", "1"}));
    EXPECT_EQ(Tables().Diffusion(1), "0.0");
}

TEST_F(TargetModelTest, RightClickInAtomsModeCopiesTheSlabs) {
    Load(std::string(kTwoLayers) + "DepthScale Atoms\nSlab 1 2.5 4 10\n");
    FakePeriodicTable table{std::nullopt};
    model.ClickElementGrid(0, 1, MouseButton::Right, table.Picker());
    EXPECT_EQ(Tables().Slabs(1), (LayerSlabs{"2.5", "4", "10"}));
    // The density is not copied: the new layer's flag 0 gets the rough one.
    EXPECT_EQ(Tables().Thickness(1).density_flag, "0");
    EXPECT_EQ(Tables().Thickness(1).density_g_cm3, "16.3");  // 178.49·0.0913
}

TEST_F(TargetModelTest, OtherClicksOnLayerNumbers) {
    Load(kTwoLayers);
    const TargetTables before = Tables();
    FakePeriodicTable table{"N "};
    // The placeholder's number does nothing.
    EXPECT_EQ(model.ClickElementGrid(0, 2, MouseButton::Left, table.Picker()),
              CellClickOutcome::Nothing);
    EXPECT_EQ(Tables(), before);
    // A middle click leaves an empty layer.
    EXPECT_EQ(model.ClickElementGrid(0, 0, MouseButton::Other, table.Picker()),
              CellClickOutcome::LayerInserted);
    EXPECT_EQ(Tables().LayerCount(), 3);
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Composition, 0), (Cells{"", "", ""}));
    EXPECT_EQ(table.shown, 0);
}

TEST_F(TargetModelTest, ClickOnAnEmptyCellAddsThePickedElement) {
    Load(kTwoLayers);
    FakePeriodicTable table{"N "};
    // A cell that holds an element: nothing.
    EXPECT_EQ(model.ClickElementGrid(1, 0, MouseButton::Left, table.Picker()),
              CellClickOutcome::Nothing);
    EXPECT_EQ(table.shown, 0);

    // The last column: the grids get a new empty column.
    EXPECT_EQ(model.ClickElementGrid(3, 1, MouseButton::Left, table.Picker()),
              CellClickOutcome::ElementAdded);
    EXPECT_EQ(Tables().ColumnCount(), 5);
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Composition, 1), (Cells{"Hf 1.", "", "N  1.", ""}));
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Pcl, 1), (Cells{"Hf 0.7", "", "N  1.", ""}));
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Asymmetry, 1), (Cells{"Hf 1.3", "", "N  1.", ""}));

    // The placeholder row: it becomes a layer and a new placeholder follows.
    table.answer = "Au";
    EXPECT_EQ(model.ClickElementGrid(2, 2, MouseButton::Right, table.Picker()),
              CellClickOutcome::ElementAdded);
    EXPECT_EQ(Tables().LayerCount(), 3);
    EXPECT_EQ(RowCells(Tables(), ElementGrid::Asymmetry, 2), (Cells{"", "Au 1.", "", ""}));
    EXPECT_EQ(Tables().Diffusion(2), "0.0");
    EXPECT_EQ(Tables().Diffusion(3), "");
    EXPECT_EQ(Tables().Cell(ElementGrid::Pcl, 0, 3), "4");
    EXPECT_EQ(model.CollectElements(), (Cells{"Si", "Hf", "O", "Au", "N"}));
}

TEST_F(TargetModelTest, TypingGoesIntoTheCellAndCommitValidates) {
    Load(kTwoLayers);
    model.BeginCellEdit(ElementGrid::Composition, 1, 0);
    EXPECT_EQ(model.CellTextChanged(ElementGrid::Composition, 1, 0, "Si 1.5"), "Si 1.5");
    // Another symbol is typed as it comes; the commit decides.
    EXPECT_EQ(model.CellTextChanged(ElementGrid::Composition, 1, 0, "O 1.0"), "O 1.0");
    EXPECT_EQ(Tables().Cell(ElementGrid::Composition, 1, 0), "O 1.0");
    EXPECT_GT(modified, 0);

    struct Case {
        const char* typed;
        CommitOutcome outcome;
        const char* cell;
    };
    const Case cases[] = {
        {"Si_a 2.0", CommitOutcome::Accepted, "Si_a 2.0"},
        {"Si 1.0-2.0", CommitOutcome::Accepted, "Si 1.0-2.0"},
        {"Si 1e-3", CommitOutcome::Refused, "Si 1."},
        {"Si", CommitOutcome::Refused, "Si 1."},
        {"Si 2 x", CommitOutcome::Refused, "Si 1."},
        {"O 2.0", CommitOutcome::Refused, "Si 1."},  // O is in the layer already
        {"Xy 2.0", CommitOutcome::Refused, "Si 1."},
    };
    for (const Case& c : cases) {
        Load(kTwoLayers);
        model.BeginCellEdit(ElementGrid::Composition, 1, 0);
        EXPECT_EQ(model.CommitCellEdit(ElementGrid::Composition, 1, 0, c.typed), c.outcome)
            << c.typed;
        EXPECT_EQ(Tables().Cell(ElementGrid::Composition, 1, 0), c.cell) << c.typed;
        EXPECT_EQ(Tables().Cell(ElementGrid::Pcl, 1, 0), "Si 0.5") << c.typed;
    }

    // Another element takes the place, and the PCL and Asym. cells there
    // follow with their values.
    Load(kTwoLayers);
    model.BeginCellEdit(ElementGrid::Composition, 1, 0);
    EXPECT_EQ(model.CommitCellEdit(ElementGrid::Composition, 1, 0, "Pt 1"),
              CommitOutcome::Accepted);
    EXPECT_FALSE(model.CommitRefusal().has_value());
    EXPECT_EQ(Tables().Cell(ElementGrid::Composition, 1, 0), "Pt 1");
    EXPECT_EQ(Tables().Cell(ElementGrid::Pcl, 1, 0), "Pt 0.5");
    EXPECT_EQ(Tables().Cell(ElementGrid::Asymmetry, 1, 0), "Pt 1.1");
    EXPECT_EQ(Tables().List(ElementList::StopCorre).front().name, "Pt");
    // In the PCL grid the element cannot change; the refusal says where it can.
    model.BeginCellEdit(ElementGrid::Pcl, 1, 0);
    EXPECT_EQ(model.CommitCellEdit(ElementGrid::Pcl, 1, 0, "Au 0.5"), CommitOutcome::Refused);
    ASSERT_TRUE(model.CommitRefusal().has_value());
    EXPECT_NE(model.CommitRefusal()->find("Composition"), std::string::npos);
    EXPECT_EQ(Tables().Cell(ElementGrid::Pcl, 1, 0), "Pt 0.5");

    // An accepted tag is a new element name in the lists.
    Load(kTwoLayers);
    model.BeginCellEdit(ElementGrid::Composition, 1, 0);
    model.CommitCellEdit(ElementGrid::Composition, 1, 0, "Si_a 2.0");
    EXPECT_EQ(Tables().List(ElementList::StopCorre).front().name, "Si_a");
    // The PCL grid is edited the same way.
    model.BeginCellEdit(ElementGrid::Pcl, 2, 0);
    EXPECT_EQ(model.CommitCellEdit(ElementGrid::Pcl, 2, 0, "O 0.25"), CommitOutcome::Accepted);
    EXPECT_EQ(Tables().Cell(ElementGrid::Pcl, 2, 0), "O 0.25");
    EXPECT_EQ(Tables().Cell(ElementGrid::Composition, 2, 0), "O  2.");
}

TEST_F(TargetModelTest, DeleteKeyRemovesElementsColumnsAndLayers) {
    // Si | O | N over Hf | C.
    const std::string three_columns =
        "TargetColRow 5 3\n"
        "Target 1 0 Si 1. Si 0.5 Si 1.1\n"
        "Target 2 0 O 2. O 0.6 O 1.2\n"
        "Target 3 0 N 3. N 0.8 N 1.4\n"
        "Target 1 1 Hf 1. Hf 0.7 Hf 1.3\n"
        "Target 2 1 C 1. C 0.9 C 1.5\n";
    struct Case {
        const char* name;
        std::string target;
        int column;
        int row;
        int columns;
        std::vector<Cells> composition;  // per layer
        std::vector<Cells> pcl;
    };
    const Case cases[] = {
        {"element of a column that another layer uses: the row closes up",
         three_columns,
         2,
         0,
         4,
         {{"Si 1.", "N  3.", ""}, {"Hf 1.", "C  1.", ""}},
         {{"Si 0.5", "N  0.8", ""}, {"Hf 0.7", "C  0.9", ""}}},
        {"a column left empty moves left and the last column goes",
         three_columns,
         3,
         0,
         4,
         {{"Si 1.", "O  2.", ""}, {"Hf 1.", "C  1.", ""}},
         {{"Si 0.5", "O  0.6", ""}, {"Hf 0.7", "C  0.9", ""}}},
        {"the only element of the last layer: the layer goes",
         kTwoLayers,
         1,
         1,
         4,
         {{"Si 1.", "O  2.", ""}},
         {{"Si 0.5", "O  0.6", ""}}},
        {"the row closes up and the emptied last column goes",
         kTwoLayers,
         1,
         0,
         3,
         {{"O  2.", ""}, {"Hf 1.", ""}},
         {{"O  0.6", ""}, {"Hf 0.7", ""}}},
    };
    for (const Case& c : cases) {
        Load(c.target);
        model.DeleteKey(c.column, c.row);
        EXPECT_EQ(Tables().ColumnCount(), c.columns) << c.name;
        ASSERT_EQ(Tables().LayerCount(), static_cast<int>(c.composition.size())) << c.name;
        for (int row = 0; row < Tables().LayerCount(); ++row) {
            const auto index = static_cast<std::size_t>(row);
            EXPECT_EQ(RowCells(Tables(), ElementGrid::Composition, row), c.composition[index])
                << c.name;
            EXPECT_EQ(RowCells(Tables(), ElementGrid::Pcl, row), c.pcl[index]) << c.name;
        }
        EXPECT_EQ(model.CollectElements().size(), Tables().List(ElementList::MassList).size())
            << c.name;
        EXPECT_GT(modified, 0) << c.name;
    }
}

TEST_F(TargetModelTest, DeletingTheOnlyElementLeavesTheEmptyTarget) {
    Load("TargetColRow 3 2\nTarget 1 0 Si 1. Si 1. Si 1.\nThick 0 100 2.33 1\nDiffu 0 0.5\n");
    model.DeleteKey(1, 0);
    EXPECT_EQ(Tables(), TargetTables{});
    EXPECT_TRUE(Tables().List(ElementList::MassList).empty());
}

TEST_F(TargetModelTest, DeleteKeyOnAnEmptyCellOnlyMarksTheChange) {
    Load(kTwoLayers);
    const TargetTables before = Tables();
    model.DeleteKey(2, 1);  // empty
    model.DeleteKey(1, 2);  // placeholder
    model.DeleteKey(0, 0);  // layer number
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(modified, 3);
}

TEST_F(TargetModelTest, DensityFlagCycle) {
    struct Case {
        const char* flag;
        LayerThickness after;
    };
    const Case cases[] = {
        // fixed -> rough: the estimate for Si 1, O 2 replaces the typed value
        {"1", {"100", "1.8", "0"}},
        {"0", {"100", "2.2", "1"}},
        {"U", {"100", "2.2", "1"}},
        // any other flag stays, and the density is not fixed
        {"?", {"100", "1.8", "?"}},
    };
    for (const Case& c : cases) {
        Load(std::string(kTwoLayers) + "Thick 0 100 2.2 " + c.flag + "\n");
        model.CycleDensityFlag(0);
        EXPECT_EQ(Tables().Thickness(0), c.after) << c.flag;
    }
}

TEST_F(TargetModelTest, TypedDensityIsFixed) {
    Load(std::string(kTwoLayers) + "Thick 0 100 2.2 0\n");
    model.SetThicknessText(ThicknessColumn::Density, 0, "9.0");
    EXPECT_EQ(Tables().Thickness(0).density_flag, "1");
    model.ThicknessKeyReleased(ThicknessColumn::Density, 0);
    EXPECT_EQ(Tables().Thickness(0).density_g_cm3, "9.0");
    // Enter in the density column: recomputed, and the cursor moves on.
    EXPECT_TRUE(model.ThicknessEnter(ThicknessColumn::Density, 0));
    EXPECT_FALSE(model.ThicknessEnter(ThicknessColumn::Thickness, 0));
    EXPECT_FALSE(model.ThicknessEnter(ThicknessColumn::Density, 2));  // placeholder
    EXPECT_EQ(Tables().Thickness(0), (LayerThickness{"100", "9.0", "1"}));

    // A new thickness recomputes the slabs when its key is released.
    const LayerSlabs before = Tables().Slabs(0);
    model.SetThicknessText(ThicknessColumn::Thickness, 0, "0");
    model.ThicknessKeyReleased(ThicknessColumn::Thickness, 0);
    EXPECT_EQ(Tables().Slabs(0), before);  // zero: not yet
    model.SetThicknessText(ThicknessColumn::Thickness, 0, "200");
    model.ThicknessKeyReleased(ThicknessColumn::Thickness, 0);
    EXPECT_NE(Tables().Slabs(0), before);
}

TEST_F(TargetModelTest, SlabGridAndLists) {
    Load(std::string(kTwoLayers) + "DepthScale Atoms\n");
    model.SetSlabText(SlabColumn::SlabThickness, 0, "2.5");
    model.SetSlabText(SlabColumn::SlabCount, 0, "4");
    model.SlabKeyReleased(0);
    EXPECT_EQ(Tables().Slabs(0), (LayerSlabs{"2.5", "4", "10"}));

    model.RebuildElementLists();
    model.SetListValue(ElementList::MassList, 0, "28");
    EXPECT_EQ(Tables().List(ElementList::MassList).front(), (ElementListRow{"Si", "28"}));
    EXPECT_THROW(model.SetListValue(ElementList::MassList, 7, "1"), std::out_of_range);

    modified = 0;
    model.SetDepthUnit(DepthUnit::Atoms);
    EXPECT_EQ(modified, 0);  // no change
    model.SetDepthUnit(DepthUnit::Angstrom);
    EXPECT_EQ(modified, 1);
}

TEST_F(TargetModelTest, CompositionHintOfAClickedCell) {
    Load(kTwoLayers);
    model.CalcAllSlabs();
    // 66.15 E15 atoms/cm2 of SiO2, one third silicon.
    EXPECT_EQ(model.CompositionHint(1, 0), "Si (1,1) : 22.05 E15atoms/cm2");
    EXPECT_FALSE(model.CompositionHint(0, 0));
    EXPECT_FALSE(model.CompositionHint(1, 2));
}

TEST(TargetModelWiring, MainWindowAndDensityListReachTheTarget) {
    MainWindowModel main_window;
    DensityList densities;
    TargetModel target(main_window.Parameters(), densities);
    ConnectTargetToMainWindow(main_window, target, densities);
    main_window.SetText(MainEdit::Z1Number, "1");
    main_window.SetText(MainEdit::Theta1, "0");
    main_window.SetText(MainEdit::Theta2, "54.74");
    main_window.SetText(MainEdit::Energy, "100");
    target.ApplySettings(SettingsDocument::Parse(kTwoLayers));
    main_window.MarkSaved();

    // An energy change recomputes the slabs.
    main_window.SetText(MainEdit::Energy, "100.0");
    EXPECT_EQ(target.Tables().Slabs(0), (LayerSlabs{"1.35", "49", "66.15"}));
    main_window.SetText(MainEdit::Energy, "400");
    EXPECT_NE(target.Tables().Slabs(0).slab_count, "49");

    // The target's and the density list's changes mark the settings modified.
    main_window.MarkSaved();
    target.SetDiffusionText(0, "1.5");
    EXPECT_TRUE(main_window.IsModified());
    main_window.MarkSaved();
    densities.AddToList("SiO2", "2.2");
    EXPECT_TRUE(main_window.IsModified());
}

TEST_F(TargetModelTest, RecomputationDoesNotMarkTheSettingsModified) {
    Load(kTwoLayers);
    model.CalcAllSlabs();
    EXPECT_EQ(modified, 0);
    EXPECT_GT(changed, 0);
}

TEST_F(TargetModelTest, RunPreparation) {
    Load(std::string(kTwoLayers) + "StopCorreRow 1\nStopCorre 0 N 0.9\n");
    EXPECT_EQ(model.CollectElementsForRun(), (Cells{"Si", "Hf", "O"}));
    EXPECT_EQ(Tables().List(ElementList::StopCorre).size(), 3u);
    const RunSlabPlan plan = model.PlanRunSlabs();
    ASSERT_EQ(plan.layers.size(), 2u);
    EXPECT_EQ(plan.layers[0].slab_count, 49);
    beam.Text(MainEdit::Energy) = "fast";
    EXPECT_THROW(model.PlanRunSlabs(), NumberFormatError);
}

}  // namespace
}  // namespace korvane
