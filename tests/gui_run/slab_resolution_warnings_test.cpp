#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/run/simulation_run.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

using testing::MakeTarget;

// 100 keV protons, exit at 54.74 degrees: in silicon the ion loses 0.0590 keV
// per 1E15 atoms/cm2 of depth (in and out), so slabs of 20 E15 atoms/cm2 are
// coarse against a limit of 0.1 keV.
class SlabResolutionWarningsTest : public ::testing::Test {
protected:
    SlabResolutionWarningsTest() { coarse.Slabs(0) = {"20", "5", "100"}; }
    const SlabBeam beam{1, 100.0, 0.0, 54.74};
    TargetTables coarse = MakeTarget({{{"Si 1."}, "100", "2.33", "1"}}, DepthUnit::Atoms);
};

TEST_F(SlabResolutionWarningsTest, OnlyUserSlabsAreCheckedAndOnlyWithAResolution) {
    const RunSlabPlan plan = PlanRunSlabs(coarse, beam);
    const std::vector<std::string> warned =
        SlabResolutionWarnings(coarse, plan, beam, SlabChoice{false, 0.1});
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].rfind("Warning: the slabs of layer 1 are coarse", 0), 0u);
    EXPECT_NE(warned[0].find("60 slabs would meet it"), std::string::npos);
    // Typed slabs are not cut automatically: the warning stays.
    EXPECT_EQ(SlabResolutionWarnings(coarse, plan, beam, SlabChoice{true, 0.1}), warned);
    // Fine enough for a wide resolution (limit 5 keV).
    EXPECT_TRUE(SlabResolutionWarnings(coarse, plan, beam, SlabChoice{false, 5.0}).empty());
    // No resolution known: nothing to compare with.
    EXPECT_TRUE(
        SlabResolutionWarnings(coarse, plan, beam, SlabChoice{false, std::nullopt}).empty());
}

TEST_F(SlabResolutionWarningsTest, AutomaticSlabsTellOnlyWhenTheBudgetBound) {
    const TargetTables thick =
        MakeTarget({{{"Si 1."}, "20000", "2.33", "1"}, {{"Si 1."}, "20000", "2.33", "1"}});
    const SlabChoice automatic{true, 0.1};
    const RunSlabPlan scaled = PlanRunSlabs(thick, beam, automatic);
    const std::vector<std::string> notes = SlabResolutionWarnings(thick, scaled, beam, automatic);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("scaled down"), std::string::npos);

    const TargetTables thin = MakeTarget({{{"Si 1."}, "100", "2.33", "1"}});
    const RunSlabPlan fits = PlanRunSlabs(thin, beam, automatic);
    EXPECT_TRUE(SlabResolutionWarnings(thin, fits, beam, automatic).empty());
}

}  // namespace
}  // namespace korvane
