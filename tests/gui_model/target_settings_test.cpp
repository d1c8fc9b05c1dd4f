#include "gui/model/target_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/density_list.h"
#include "gui/model/main_window_model.h"
#include "gui/model/settings_session.h"
#include "gui/model/target_model.h"
#include "tests/gui_model/target_test_tables.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::ProtonBeam100keV;
using testing::ReadFile;
using testing::RowCells;
using testing::TempFolder;
using testing::TestLayer;
using Cells = std::vector<std::string>;

const std::string kFixtures = std::string(KORVANE_TEST_FIXTURES) + "/gui_model/target/";

// Three layers with a gradient, a tagged name, PCL and asymmetry values of
// their own, per-element corrections and a density list.
TargetTables ThreeLayers() {
    TargetTables tables = MakeTarget({
        {{"Hf 1.", "O  2."}, "20", "9.68", "U"},
        {{"Si 1.0-0.5", "O  2.0", "Si_a 0.25"}, "35.5", "2.2", "1"},
        {{"Si 1."}, "1000", "2.3", "0"},
    });
    tables.SetCell(ElementGrid::Pcl, 1, 0, "Hf 0.2");
    tables.SetCell(ElementGrid::Pcl, 1, 1, "Si 0.1-0.9");
    tables.SetCell(ElementGrid::Asymmetry, 2, 0, "O  1.35");
    tables.SetCell(ElementGrid::Asymmetry, 3, 1, "Si_a 0.8-1.2-1.0");
    tables.SetDiffusion(0, "0.0");
    tables.SetDiffusion(1, "2.5");
    tables.SetDiffusion(2, "0.0");
    tables.Slabs(0) = {"0.50", "25", "12.50"};
    tables.Slabs(1) = {"1.35", "49", "66.15"};
    tables.Slabs(2) = {"1.13", "44", "49.72"};
    tables.List(ElementList::StopCorre) = {
        {"Hf", "1.100"}, {"Si", "0.950"}, {"O", "1.000"}, {"Si_a", "1.000"}};
    tables.List(ElementList::ChExcCap) = {{"Hf", "0.300"}};
    tables.List(ElementList::MassList) = {{"Hf", "*"}, {"Si", "28"}};
    return tables;
}

TEST(TargetSettings, LinesAsWritten) {
    TargetTables tables = MakeTarget({{{"Si 1.", "O  2.0 3.0"}, "100", "2.2", "1"}});
    tables.SetCell(ElementGrid::Pcl, 2, 0, "O 0.5");
    tables.SetDiffusion(0, "0.0");
    tables.Slabs(0) = {"1.35", "49", "66.15"};
    tables.List(ElementList::MassList) = {{"Si", "*"}, {"", "?"}};
    SettingsTextWriter writer;
    WriteDepthScale(tables, writer);
    WriteTargetStructure(tables, writer);
    EXPECT_EQ(writer.Text(),
              "DepthScale        Angstrom\n"
              "TargetColRow 4 2\n"
              "Target 1 0 Si 1. Si 1. Si 1.\n"
              // a gradient typed with blanks is written as one word
              "Target 2 0 O 2.0-3.0 O 0.5 O 2.0-3.0\n"
              "Thick 0 100 2.2 1\n"
              "Thick 1 10.0 5.0 0\n"
              "Diffu 0 0.0\n"
              "Slab 0 1.35 49 66.15\n"
              "Slab 1 1.0 1 1.0\n"
              "StopCorreRow 0\n"
              "StrgCorreRow 0\n"
              "ChExcEquiliRow 0\n"
              "ChExcIniRow 0\n"
              "ChExcCapRow 0\n"
              "ChExcRegRow 0\n"
              "MassListRow 2\n"
              "MassList 0 Si *\n");
}

TEST(TargetSettings, RoundTripThroughTheSettingsFile) {
    TempFolder program;
    MainWindowModel main_window;
    DensityList densities;
    TargetModel target(main_window.Parameters(), densities);
    SettingsSession session(program.Path(), main_window.Changes());
    main_window.RegisterSettings(session.Sections());
    target.RegisterSettings(session.Sections());
    densities.RegisterSettings(session.Sections());

    const TargetTables original = ThreeLayers();
    target.ApplySettings([&] {
        SettingsTextWriter writer;
        WriteDepthScale(original, writer);
        WriteTargetStructure(original, writer);
        return SettingsDocument::Parse(writer.Text());
    }());
    ASSERT_EQ(target.Tables(), original);
    target.SetDepthUnit(DepthUnit::Atoms);
    ASSERT_TRUE(densities.AddToList("SiO2", "2.2"));
    ASSERT_TRUE(densities.AddToList("Hf O2", "9.68"));

    const std::filesystem::path saved = program / "three_layers.mei";
    session.SaveAs(saved);
    const std::string text = ReadFile(saved);
    // The target's lines stand at their places in the file.
    EXPECT_LT(text.find("Note"), text.find("DepthScale        Atoms\n"));
    EXPECT_LT(text.find("DepthScale"), text.find("TargetColRow 5 4\n"));
    EXPECT_LT(text.find("MassList 1 Si 28\n"), text.find("DensityListRow 4\n"));

    // Another target in between; Load brings the saved one back.
    target.ApplySettings(SettingsDocument::Parse("TargetColRow 3 2\nTarget 1 0 N 1. N 1. N 1.\n"));
    ASSERT_NE(target.Tables().LayerCount(), 3);
    session.Load(saved);
    TargetTables expected = original;
    expected.SetUnit(DepthUnit::Atoms);
    EXPECT_EQ(target.Tables(), expected);

    // The density list is read from a file only at start-up.
    DensityList at_start_up;
    EXPECT_TRUE(at_start_up.ReadDensityList(saved));
    EXPECT_EQ(at_start_up.Entries(), densities.Entries());
}

TEST(TargetSettings, ReadTargetDataOfAnOldFile) {
    MainParameters beam = ProtonBeam100keV();
    DensityList densities;
    TargetModel target(beam, densities);
    target.ApplySettings(SettingsDocument::Parse("StrgCorreRow 1\nStrgCorre 0 Au 1.200\n"));
    ASSERT_TRUE(target.ReadTargetData(kFixtures + "old_target.mei"));
    const TargetTables& tables = target.Tables();

    EXPECT_EQ(tables.Unit(), DepthUnit::Atoms);
    ASSERT_EQ(tables.ColumnCount(), 4);
    ASSERT_EQ(tables.LayerCount(), 3);
    // Seven words: the asymmetry cell takes the PCL cell's name and 1.0.
    EXPECT_EQ(RowCells(tables, ElementGrid::Composition, 0), (Cells{"Hf 1.", "O  2.", ""}));
    EXPECT_EQ(RowCells(tables, ElementGrid::Pcl, 0), (Cells{"Hf 0.2", "O  0.3", ""}));
    EXPECT_EQ(RowCells(tables, ElementGrid::Asymmetry, 0), (Cells{"Hf 1.0", "O  1.0", ""}));
    // Nine words: all three pairs; any other count: the default asymmetry.
    EXPECT_EQ(RowCells(tables, ElementGrid::Asymmetry, 1), (Cells{"Si 1.5", "", ""}));
    EXPECT_EQ(RowCells(tables, ElementGrid::Asymmetry, 2), (Cells{"Si 1.0", "", ""}));
    EXPECT_EQ(tables.Cell(ElementGrid::Composition, 0, 2), "3");

    EXPECT_EQ(tables.Thickness(0), (LayerThickness{"20.00", "9.68", "U"}));
    EXPECT_EQ(tables.Thickness(2), (LayerThickness{"", "", ""}));  // no line for it
    EXPECT_EQ(tables.Thickness(3), NewLayerThickness());           // the placeholder
    EXPECT_EQ(tables.Diffusion(1), "0.0");
    EXPECT_EQ(tables.Diffusion(3), "");
    EXPECT_EQ(tables.Slabs(1), (LayerSlabs{"2.00", "250", "500.00"}));
    EXPECT_EQ(tables.Slabs(2), (LayerSlabs{"", "", ""}));

    using Rows = std::vector<ElementListRow>;
    EXPECT_EQ(tables.List(ElementList::StopCorre), (Rows{{"Hf", "1.100"}, {"O", "0.950"}}));
    EXPECT_EQ(tables.List(ElementList::MassList), (Rows{{"Hf", "*"}, {"O", "16"}, {"Si", "*"}}));
    // Lists the file does not give are kept.
    EXPECT_EQ(tables.List(ElementList::StrgCorre), (Rows{{"Au", "1.200"}}));
}

TEST(TargetSettings, WhatCannotBeUsedIsLeftOut) {
    struct Case {
        const char* name;
        const char* text;
        int columns;
        int layers;
        Cells first_layer;
    };
    const Case cases[] = {
        {"no target section", "Mode 1\n", 2, 0, {}},
        {"shape after the cells",
         "Target 1 0 Si 1. Si 1. Si 1.\nTargetColRow 3 2\n",
         3,
         1,
         {"Si 1.", ""}},
        {"cells outside the shape",
         "TargetColRow 3 2\nTarget 2 0 Si 1. Si 1. Si 1.\nTarget 1 1 O 1. O 1. O 1.\n"
         "Target 0 0 N 1. N 1. N 1.\nTarget 1 -1 C 1. C 1. C 1.\n",
         3,
         1,
         {"", ""}},
        {"a shape beyond reason",
         "TargetColRow 99999999999 99999999999\n",
         kMaxTargetColumns,
         kMaxTargetRows - 1,
         {}},
        {"a shape below the empty target", "TargetColRow 0 -4\n", 2, 0, {}},
    };
    for (const Case& c : cases) {
        TargetTables tables = ThreeLayers();
        ApplyTargetSettings(SettingsDocument::Parse(c.text), tables);
        EXPECT_EQ(tables.ColumnCount(), c.columns) << c.name;
        EXPECT_EQ(tables.LayerCount(), c.layers) << c.name;
        if (!c.first_layer.empty()) {
            EXPECT_EQ(RowCells(tables, ElementGrid::Composition, 0), c.first_layer) << c.name;
        }
        EXPECT_EQ(tables.Thickness(tables.PlaceholderRow()), NewLayerThickness()) << c.name;
    }

    // A missing file leaves the empty target.
    MainParameters beam = ProtonBeam100keV();
    DensityList densities;
    TargetModel target(beam, densities);
    target.ApplySettings(SettingsDocument::Parse("TargetColRow 3 2\nTarget 1 0 N 1. N 1. N 1.\n"));
    EXPECT_FALSE(target.ReadTargetData(kFixtures + "missing.mei"));
    EXPECT_EQ(target.Tables(), TargetTables{});
}

}  // namespace
}  // namespace korvane
