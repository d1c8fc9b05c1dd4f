// The run description built in memory must be exactly the one the engine
// gets by reading the engine input file written from the same values: every
// example settings file and a table of awkward targets and parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input_reader.h"
#include "engine/run_context.h"
#include "gui/model/density_list.h"
#include "gui/model/main_settings.h"
#include "gui/model/settings_file.h"
#include "gui/model/target_model.h"
#include "gui/run/run_input_builder.h"
#include "gui/run/strag_dat_writer.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/run_input_differences.h"
#include "tests/gui_run/strag_test_target.h"

namespace korvane {
namespace {

using testing::StragTestCase;
using testing::TwoLayerCase;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kAngleTolerance_rad = 1e-12;

class RunInputBuilderTest : public ::testing::Test {
protected:
    // The engine input written from the values and read by the engine.
    sintrel::RunInput ThroughTheFile(const StragDatInput& input) {
        WriteStragDat(folder.Path() / "strag.dat", input);
        const sintrel::RunContext context{
            log, keys, folder.Path(),
            sintrel::DataFileLocator(
                {folder.Path(), std::filesystem::path(KORVANE_PROGRAM_DIR) / "data"})};
        return sintrel::read_run_input(context, sintrel::RunFiles{});
    }

    // Both roads, compared field by field; the differences, one per line.
    std::string Differences(const StragDatInput& input) {
        const sintrel::RunInput built = BuildRunInput(input);
        const sintrel::RunInput read = ThroughTheFile(input);
        std::string text;
        for (const std::string& line : testing::RunInputDifferences().Of(built, read)) {
            text += line + "\n";
        }
        return text;
    }

    testing::TempFolder folder;
    std::ostringstream log;
    std::istringstream keys;
};

TEST_F(RunInputBuilderTest, EveryExampleSettingsFileGivesTheRunInputOfItsEngineInput) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(KORVANE_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".mei") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::optional<SettingsDocument> document = ReadSettingsFile(entry.path());
        ASSERT_TRUE(document.has_value());
        MainParameters parameters = InitialMainParameters();
        ApplyMainParameters(*document, parameters);
        const DensityList densities;
        TargetModel target(parameters, densities);
        target.ApplySettings(*document);
        const std::vector<std::string> elements = target.CollectElementsForRun();
        ASSERT_FALSE(elements.empty());
        const RunSlabPlan plan = target.PlanRunSlabs();
        ASSERT_TRUE(plan.CanRun());
        const StragDatInput input{parameters, target.Tables(), plan, elements};

        EXPECT_EQ(Differences(input), "");
        // Not an empty run that trivially matches.
        const sintrel::RunInput built = BuildRunInput(input);
        EXPECT_GT(built.slabs.slab_count, 0);
        EXPECT_GT(built.beam.incident_energy_eV, 0.0);
        ++examples;
    }
    EXPECT_GE(examples, 3);
}

struct EdgeCase {
    std::string name;
    std::function<void(StragTestCase&)> change;
};

void SetLayers(StragTestCase& c, const std::vector<testing::TestLayer>& layers,
               std::vector<RunLayerSlabs> slabs) {
    c.target = testing::MakeTarget(layers);
    // One asymmetry factor per layer: the grid starts without factors (1).
    for (int row = 0; row < c.target.LayerCount(); ++row) {
        for (int column = 1; column <= c.target.LastElementColumn(); ++column) {
            c.target.SetCell(ElementGrid::Asymmetry, column, row, "");
        }
    }
    RebuildElementLists(c.target);
    c.elements = CollectElements(c.target);
    c.plan.layers = std::move(slabs);
    c.plan.total_slabs = 0;
    for (const RunLayerSlabs& layer : c.plan.layers) c.plan.total_slabs += layer.slab_count;
}

const std::vector<EdgeCase>& EdgeCases() {
    static const std::vector<EdgeCase> cases{
        {"two layers as they stand", [](StragTestCase&) {}},
        {"graded compositions of 2, 3 and 4 values over 1, 2, 3 and 5 slabs",
         [](StragTestCase& c) {
             SetLayers(c,
                       {{{"Hf 0.1-0.9", "O 2.0-1.0-0.5"}, "20", "9.68", "1"},
                        {{"Hf 0.3-0.1", "O 0.125-0.25-0.5-0.875"}, "20", "9.68", "1"},
                        {{"Hf 0.5-0.25-0.05", "O 1-2"}, "30", "9.68", "1"},
                        {{"Hf 1.0-0.0", "O 0.2-0.4-0.6-0.8"}, "50", "9.68", "1"}},
                       {{.slab_thickness = 3.3333333, .slab_count = 1},
                        {.slab_thickness = 2.5, .slab_count = 2},
                        {.slab_thickness = 1.0, .slab_count = 3},
                        {.slab_thickness = 7.123456789, .slab_count = 5}});
         }},
        {"a gradient too long for six decimals in one word",
         [](StragTestCase& c) {
             c.target.SetCell(ElementGrid::Composition, 2, 1, "O 1000.5-2000.25-3000.125");
         }},
        {"many layers",
         [](StragTestCase& c) {
             std::vector<testing::TestLayer> layers;
             std::vector<RunLayerSlabs> slabs;
             for (int i = 0; i < 14; ++i) {
                 const std::string amount = std::to_string(0.1 + 0.07 * i);
                 layers.push_back({{"Ti " + amount, "N 1.", "O 0.5"}, "10", "4.5", "1"});
                 slabs.push_back({.slab_thickness = 1.5 + 0.25 * i, .slab_count = 1 + i % 4});
             }
             SetLayers(c, layers, slabs);
             for (int row = 0; row < 14; row += 3) c.target.SetDiffusion(row, "2.75");
         }},
        {"empty cells between elements and elements missing from layers",
         [](StragTestCase& c) {
             SetLayers(c,
                       {{{"Au 1.", "", "", "Si 0.2"}, "20", "19.3", "1"},
                        {{"", "Ge 0.5", "", "Si 1."}, "20", "5.3", "1"},
                        {{"", "", "", "Si 1."}, "20", "2.33", "1"}},
                       {{.slab_thickness = 5.0, .slab_count = 2},
                        {.slab_thickness = 4.0, .slab_count = 3},
                        {.slab_thickness = 100.0, .slab_count = 4}});
         }},
        {"tagged names of one element (Si_a, Si_b) in separate columns",
         [](StragTestCase& c) {
             SetLayers(c,
                       {{{"Si_a 1.", "O 2."}, "20", "2.2", "1"},
                        {{"Si_b 1.", "O 0.1"}, "20", "2.33", "1"}},
                       {{.slab_thickness = 2.0, .slab_count = 3},
                        {.slab_thickness = 8.0, .slab_count = 2}});
             testing::SetListValue(c.target, ElementList::MassList, "Si_b", "29");
             testing::SetListValue(c.target, ElementList::StopCorre, "Si_a", "1.05");
         }},
        {"large detector (LSLDANG) with its distance and diameter",
         [](StragTestCase& c) {
             c.parameters.solid_angle_mode = SolidAngleMode::ElevenPoints;
             c.parameters.Text(MainEdit::LengthSample2Detector) = "123.4567891";
             c.parameters.Text(MainEdit::DetectorDiameter) = "7.77777777";
         }},
        {"pile-up (PILON) with its fraction",
         [](StragTestCase& c) {
             c.parameters.pileup = PileupMode::Pileup;
             c.parameters.Text(MainEdit::PileupFraction) = "0.3333333333";
         }},
        {"Runge-Kutta steps and straggling propagation (RK4, STRPROP)",
         [](StragTestCase& c) {
             c.parameters.energy_loss_steps = EnergyLossSteps::RungeKutta;
             c.parameters.straggling_propagation = true;
         }},
        {"Taylor steps (TAYLOR4)",
         [](StragTestCase& c) { c.parameters.energy_loss_steps = EnergyLossSteps::Taylor; }},
        {"diffusion values on every ruler, the END one too",
         [](StragTestCase& c) {
             SetLayers(c,
                       {{{"Ni 1."}, "20", "8.9", "1"},
                        {{"Ni 0.5", "Si 0.5"}, "20", "5.0", "1"},
                        {{"Si 1."}, "20", "2.33", "1"},
                        {{"Si 1.", "O 2."}, "20", "2.2", "1"}},
                       {{.slab_thickness = 2.0, .slab_count = 3},
                        {.slab_thickness = 2.0, .slab_count = 1},
                        {.slab_thickness = 3.0, .slab_count = 4},
                        {.slab_thickness = 4.0, .slab_count = 2}});
             c.target.SetCell(ElementGrid::Asymmetry, 1, 1, "Ni 1.0625");
             c.target.SetDiffusion(0, "1.5");
             c.target.SetDiffusion(1, "12.345");
             c.target.SetDiffusion(2, "3");
             c.target.SetDiffusion(3, "7.5");
         }},
        {"one layer of one slab with a diffusion value",
         [](StragTestCase& c) {
             SetLayers(c, {{{"Au 1."}, "20", "19.3", "1"}},
                       {{.slab_thickness = 50.0, .slab_count = 1}});
             c.target.SetDiffusion(0, "4.25");
         }},
        {"negative sum of the angles",
         [](StragTestCase& c) {
             c.parameters.Text(MainEdit::Theta1) = "-35.5";
             c.parameters.Text(MainEdit::Theta2) = "10.125";
         }},
        {"angles with more than two decimals",
         [](StragTestCase& c) {
             c.parameters.Text(MainEdit::Theta1) = "12.3456";
             c.parameters.Text(MainEdit::Theta2) = "-7.005";
         }},
        {"masses typed for isotopes, one the engine would misread as typed",
         [](StragTestCase& c) {
             testing::SetListValue(c.target, ElementList::MassList, "Si", "+27.9769265");
             testing::SetListValue(c.target, ElementList::MassList, "O", " 15.99491461956 ");
         }},
        {"MEIS, charge exchange, EMG, Lindhard-Scharff and odd values",
         [](StragTestCase& c) {
             MainParameters& p = c.parameters;
             p.mode = MeasurementMode::Meis;
             p.fraction = FractionModel::ChargeExchange;
             p.shape = PeakShape::Emg;
             p.straggling = StragglingModel::LindhardScharff;
             p.cross_section = CrossSectionModel::Screened;
             p.stopping_power = StoppingPowerTable::Srim2011;
             p.Text(MainEdit::Energy) = "98.7654321";
             p.Text(MainEdit::Z1Mass) = "1.00782503207";
             p.Text(MainEdit::Z1Number) = "1";
             p.Text(MainEdit::SolidAngle) = "0.0123";
             p.Text(MainEdit::OffsetChannel) = "12.7";
             p.Text(MainEdit::KeVPerChannel) = "0.0123456789";
             p.Text(MainEdit::MeisResolution) = "0.0009999";
             p.Text(MainEdit::EmgRatio) = "0.42";
             p.Text(MainEdit::LindhardSharffRatio) = "1.2345";
             p.Text(MainEdit::TotalCurrent) = "1e-3";
             testing::SetListValue(c.target, ElementList::ChExcEquili, "O", "0.12345");
             testing::SetListValue(c.target, ElementList::ChExcCap, "Si", "0.3337");
             testing::SetListValue(c.target, ElementList::ChExcReg, "O", "12.0005");
         }},
        {"energy-dependent fraction, the fixed fraction's text unused",
         [](StragTestCase& c) {
             c.parameters.fraction = FractionModel::EnergyDependent;
             c.parameters.Text(MainEdit::EditFraction) = "0.71235";
         }},
        {"a fixed fraction with five decimals",
         [](StragTestCase& c) { c.parameters.Text(MainEdit::EditFraction) = "0.71235"; }},
        {"compositions with more digits than four decimals show",
         [](StragTestCase& c) {
             c.target.SetCell(ElementGrid::Composition, 1, 0, "Si +0.333333333333");
             c.target.SetCell(ElementGrid::Composition, 2, 0, "O 0.66667");
             c.target.SetCell(ElementGrid::Pcl, 2, 0, "O 0.87654");
             c.target.SetCell(ElementGrid::Asymmetry, 1, 0, "Si 1.23456");
         }},
    };
    return cases;
}

TEST_F(RunInputBuilderTest, EdgeCasesGiveTheRunInputOfTheirEngineInput) {
    for (const EdgeCase& edge : EdgeCases()) {
        SCOPED_TRACE(edge.name);
        StragTestCase c = TwoLayerCase();
        edge.change(c);
        const StragDatInput input{c.parameters, c.target, c.plan, c.elements};
        EXPECT_EQ(Differences(input), "");
    }
}

// The comparison itself sees a one-ulp change, and the builder rounds as the
// file does rather than passing values through.
TEST_F(RunInputBuilderTest, TheBuilderRoundsAsTheFileDoesAndTheComparisonSeesOneUlp) {
    StragTestCase c = TwoLayerCase();
    c.parameters.Text(MainEdit::Theta1) = "-35.5";
    c.parameters.Text(MainEdit::Theta2) = "10.126";         // "%5.2f" keeps 10.13
    c.parameters.Text(MainEdit::EditFraction) = "0.71235";  // "%6.4f" keeps 0.7124 (or 0.7123)
    const StragDatInput input{c.parameters, c.target, c.plan, c.elements};
    const sintrel::RunInput built = BuildRunInput(input);
    // The sum is negative: both angles change sign.
    EXPECT_NEAR(built.beam.incident_angle_rad, 35.5 * kRadiansPerDegree, kAngleTolerance_rad);
    EXPECT_NEAR(built.beam.emergent_angle_rad, -10.13 * kRadiansPerDegree, kAngleTolerance_rad);
    ASSERT_TRUE(built.columns[0].has_value());
    const double fraction = built.columns[0]->equilibrium_ion_fraction;
    EXPECT_TRUE(fraction == 0.7124 || fraction == 0.7123) << fraction;
    EXPECT_FALSE(built.raw_data_file.has_value());

    sintrel::RunInput changed = built;
    changed.slabs.slabs[3].composition[1] =
        std::nextafter(changed.slabs.slabs[3].composition[1], 10.0);
    const std::vector<std::string> lines = testing::RunInputDifferences().Of(built, changed);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("slabs[3].composition[1]:", 0), 0u) << lines[0];
}

// What the file cannot hold or the engine would refuse on reading is refused
// here as well, as a ValueError the window can show.
TEST_F(RunInputBuilderTest, RefusesWhatTheFileCannotHoldOrTheEngineWouldRefuse) {
    const std::vector<EdgeCase> refused{
        {"energy not a number",
         [](StragTestCase& c) { c.parameters.Text(MainEdit::Energy) = "x"; }},
        {"Z1 not whole", [](StragTestCase& c) { c.parameters.Text(MainEdit::Z1Number) = "2.5"; }},
        {"dose not a number",
         [](StragTestCase& c) { c.parameters.Text(MainEdit::TotalCurrent) = "ten"; }},
        {"a gradient of five values",
         [](StragTestCase& c) { c.target.SetCell(ElementGrid::Composition, 2, 1, "O 1-2-3-4-5"); }},
        {"an asymmetry gradient",
         [](StragTestCase& c) { c.target.SetCell(ElementGrid::Asymmetry, 2, 0, "O 1.0-1.2"); }},
        {"a mass that is no number",
         [](StragTestCase& c) {
             testing::SetListValue(c.target, ElementList::MassList, "Si", "heavy");
         }},
        {"a layer without slabs", [](StragTestCase& c) { c.plan.layers[1].slab_count = 0; }},
        {"an element beyond the isotope table",
         [](StragTestCase& c) {
             c.target.SetElementCells(1, 1, "U 1.");
             RebuildElementLists(c.target);
             c.elements = CollectElements(c.target);
         }},
        {"a negative diffusion value", [](StragTestCase& c) { c.target.SetDiffusion(0, "-3"); }},
        {"EMG with an EMG ratio of 0",
         [](StragTestCase& c) {
             c.parameters.shape = PeakShape::Emg;
             c.parameters.Text(MainEdit::EmgRatio) = "0";
         }},
    };
    for (const EdgeCase& edge : refused) {
        SCOPED_TRACE(edge.name);
        StragTestCase c = TwoLayerCase();
        edge.change(c);
        const StragDatInput input{c.parameters, c.target, c.plan, c.elements};
        EXPECT_THROW(BuildRunInput(input), ValueError);
        // The file route refuses too: its writer, or the engine reading it.
        EXPECT_ANY_THROW(ThroughTheFile(input));
    }
}

}  // namespace
}  // namespace korvane
