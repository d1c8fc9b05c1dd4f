#include "gui/model/slab_run_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/model/number_text.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::ProtonBeam100keV;
using testing::TestLayer;

constexpr double kAmu_g = 1.6605402e-24;
constexpr double kSiliconDensity_g_cm3 = 2.33;
constexpr double kMassSi_u = 28.0855;

// Stopping of 100 keV protons in silicon (eV per 1E15 atoms/cm2), from the
// two branches of the estimate combined harmonically.
double ProtonStoppingInSilicon100keV() {
    const double e = 100.0;
    const double low = std::sqrt(14.0) * 1.07337797149215 * std::pow(e, 0.43105721813249);
    const double high = std::sqrt(14.0) * (1008.97444597237 / e) *
                        std::log(1.0 + 655.43200468623 / e + 0.0138141612401787 * e);
    return 1.0 / (1.0 / low + 1.0 / high);
}

// Depth (1E15 atoms/cm2) over which the protons lose 1/1500 of their energy
// in silicon, in and out at 0 and 54.74 degrees.
double EnergyStepDepth() {
    const double path_factor = 1.0 + 1.0 / std::cos(54.74 * 0.0174532925);
    return 100.0 / (ProtonStoppingInSilicon100keV() * 1e-3 * path_factor) / 1500.0;
}

// A silicon layer whose areal density is `steps` energy steps deep.
TestLayer SiliconLayerOfSteps(double steps) {
    const double atoms_1e15_cm3 = kSiliconDensity_g_cm3 / (kMassSi_u * kAmu_g) * 1e-15;
    const double thickness_A = steps * EnergyStepDepth() / (atoms_1e15_cm3 * 1e-8);
    return {{"Si 1."}, FormatFixed(thickness_A, 6), "2.33", "1"};
}

std::vector<std::int64_t> Counts(const RunSlabPlan& plan) {
    std::vector<std::int64_t> counts;
    for (const RunLayerSlabs& layer : plan.layers) counts.push_back(layer.slab_count);
    return counts;
}

TEST(PlanRunSlabs, LayerThatReachesTheBudgetGetsWhatIsLeft) {
    const TestLayer layer_of_800 = SiliconLayerOfSteps(800.5);
    const TargetTables target =
        MakeTarget({layer_of_800, layer_of_800, layer_of_800, layer_of_800});
    const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(ProtonBeam100keV()));
    EXPECT_EQ(Counts(plan), (std::vector<std::int64_t>{800, 800, 800, 100}));
    EXPECT_EQ(plan.total_slabs, 2500);
    EXPECT_EQ(plan.capped_layer, 3);
    EXPECT_TRUE(plan.CanRun());
    // The uncut layers keep the energy step; the cut one fills its layer.
    EXPECT_NEAR(plan.layers[0].slab_thickness, 800.5 * EnergyStepDepth() / 800, 1e-6);
    EXPECT_NEAR(plan.layers[3].slab_thickness, 800.5 * EnergyStepDepth() / 100, 1e-6);
}

TEST(PlanRunSlabs, LayersAfterTheBudgetAreReportedAndTheRunIsRefused) {
    const TestLayer layer_of_800 = SiliconLayerOfSteps(800.5);
    const TargetTables target = MakeTarget(
        {layer_of_800, layer_of_800, layer_of_800, layer_of_800, layer_of_800, layer_of_800});
    const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(ProtonBeam100keV()));
    EXPECT_EQ(Counts(plan), (std::vector<std::int64_t>{800, 800, 800, 100, 0, 0}));
    EXPECT_EQ(plan.capped_layer, 3);
    EXPECT_EQ(plan.layers_without_slabs, (std::vector<int>{4, 5}));
    EXPECT_FALSE(plan.CanRun());
    const std::string message = NoSlabsLeftMessage(plan.layers_without_slabs);
    EXPECT_NE(message.find("layer 5, 6"), std::string::npos) << message;
    EXPECT_NE(message.find("2500"), std::string::npos) << message;
}

TEST(PlanRunSlabs, BudgetBoundary) {
    struct Case {
        const char* name;
        std::vector<double> steps;
        std::vector<std::int64_t> counts;
        std::optional<int> capped_layer;
        bool can_run;
    };
    const Case cases[] = {
        {"well inside", {100.5, 200.5}, {100, 200}, std::nullopt, true},
        {"one below the budget", {1200.5, 1299.5}, {1200, 1299}, std::nullopt, true},
        // Filling the budget exactly counts as reaching it (the warning is
        // shown), and the next layer has nothing left.
        {"filled exactly", {1200.5, 1300.5}, {1200, 1300}, 1, true},
        {"nothing after filling", {1200.5, 1300.5, 10.5}, {1200, 1300, 0}, 1, false},
        {"one layer over the budget", {3000.5}, {2500}, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<TestLayer> layers;
        for (double steps : c.steps) layers.push_back(SiliconLayerOfSteps(steps));
        const RunSlabPlan plan = PlanRunSlabs(MakeTarget(layers), RunSlabBeam(ProtonBeam100keV()));
        EXPECT_EQ(Counts(plan), c.counts) << c.name;
        EXPECT_EQ(plan.capped_layer, c.capped_layer) << c.name;
        EXPECT_EQ(plan.CanRun(), c.can_run) << c.name;
    }
}

TEST(PlanRunSlabs, DensityIsTakenAsItStands) {
    // Flag "0" would be estimated at edit time; the run uses the cell as it is.
    const TargetTables target = MakeTarget({{{"Si 1."}, "50", "5.0", "0"}});
    const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(ProtonBeam100keV()));
    const double areal_density = 50 * 5.0 / (kMassSi_u * kAmu_g) * 1e-23;
    ASSERT_EQ(plan.layers.size(), 1u);
    EXPECT_NEAR(plan.layers[0].slab_thickness * static_cast<double>(plan.layers[0].slab_count),
                areal_density, 1e-9);
    EXPECT_EQ(plan.layers[0].slab_count,
              static_cast<std::int64_t>(areal_density / EnergyStepDepth()));
}

TEST(PlanRunSlabs, LayerWithoutAtomsGetsOneEmptySlab) {
    const TargetTables target =
        MakeTarget({{{}, "100", "2.33", "1"}, {{"Si 1."}, "0", "2.33", "1"}});
    const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(ProtonBeam100keV()));
    EXPECT_EQ(plan.layers, (std::vector<RunLayerSlabs>{{0.0, 1, false}, {0.0, 1, false}}));
}

TEST(PlanRunSlabs, AtomsModeTakesTheTypedSlabs) {
    TargetTables target = MakeTarget({{{"Si 1."}}, {{"O 1."}}, {{"N 1."}}}, DepthUnit::Atoms);
    target.Slabs(0) = {"2.5", "4", "10"};
    target.Slabs(1) = {"1", "2490", "2490"};
    target.Slabs(2) = {"1", "7", "7"};
    const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(ProtonBeam100keV()));
    EXPECT_EQ(plan.layers[0], (RunLayerSlabs{2.5, 4, false}));
    EXPECT_EQ(plan.layers[1], (RunLayerSlabs{1.0, 2490, false}));
    // 7 more do not fit into the 6 left: typed slabs are never cut.
    EXPECT_EQ(plan.layers[2].slab_count, 0);
    EXPECT_EQ(plan.layers_without_slabs, (std::vector<int>{2}));
    EXPECT_FALSE(plan.capped_layer);

    target.Slabs(2) = {"1", "0", "0"};
    EXPECT_EQ(PlanRunSlabs(target, RunSlabBeam(ProtonBeam100keV())).layers_without_slabs,
              (std::vector<int>{2}));
}

TEST(PlanRunSlabs, ValueThatIsNotANumberStopsTheRunNamingTheLayer) {
    const SlabBeam beam = RunSlabBeam(ProtonBeam100keV());
    TargetTables angstrom = MakeTarget({{{"Si 1."}}, {{"Si 1."}, "10.0", "2,33", "1"}});
    try {
        PlanRunSlabs(angstrom, beam);
        ADD_FAILURE() << "a density of 2,33 was accepted";
    } catch (const ValueError& error) {
        EXPECT_NE(std::string(error.what()).find("Layer 2"), std::string::npos) << error.what();
    }
    TargetTables atoms = MakeTarget({{{"Si 1."}}}, DepthUnit::Atoms);
    atoms.Slabs(0) = {"1.0", "many", "1.0"};
    EXPECT_THROW(PlanRunSlabs(atoms, beam), ValueError);

    MainParameters parameters = ProtonBeam100keV();
    parameters.Text(MainEdit::Energy) = "";
    EXPECT_THROW(RunSlabBeam(parameters), NumberFormatError);
}

}  // namespace
}  // namespace korvane
