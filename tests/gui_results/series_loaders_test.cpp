#include "gui/results/series_loaders.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gui/model/number_text.h"
#include "gui/results/result_files.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;
using Points = std::vector<SeriesPoint>;

const YieldScale kNoScale{};

// Two layer blocks as the engine writes them: energy-axis lines of the
// narrow form, each block closed by an empty line.
constexpr const char* kTwoLayerBlocks =
    "    150.000000      10.000000\n"
    "    151.000000      12.500000\n"
    "\n"
    "    140.000000       3.000000\n"
    "    141.000000       4.000000\n"
    "    142.000000       5.000000\n"
    "\n";

TEST(LoadLayerSpectra, EachBlockIsACurveOfItsOwnInFileOrder) {
    TempFolder folder;
    WriteFile(folder / "14.eng", kTwoLayerBlocks);
    const Series series = LoadLayerSpectra(folder / "14.eng", kNoScale);
    ASSERT_EQ(series.curves.size(), 2u);
    EXPECT_EQ(series.curves[0], (Points{{150, 10}, {151, 12.5}}));
    EXPECT_EQ(series.curves[1], (Points{{140, 3}, {141, 4}, {142, 5}}));
}

TEST(LoadEnergySpectrum, BlankLinesArePassedOverInOneCurve) {
    TempFolder folder;
    WriteFile(folder / "14.teng", kTwoLayerBlocks);
    const Series series = LoadEnergySpectrum(folder / "14.teng", kNoScale);
    ASSERT_EQ(series.curves.size(), 1u);
    EXPECT_EQ(series.curves[0], (Points{{150, 10}, {151, 12.5}, {140, 3}, {141, 4}, {142, 5}}));
}

TEST(LoadEnergySpectrum, ReadingStopsAtTheFirstLineWithoutTwoNumbers) {
    struct Case {
        const char* text;
        Points points;
    };
    const Case cases[] = {
        // A yield too wide for its column: nothing after it is trusted.
        {"  1.0 2.0\n  2.0 *************\n  3.0 4.0\n", {{1, 2}}},
        {"  1.0 2.0\n  2.0\n  3.0 4.0\n", {{1, 2}}},
        {"header\n  1.0 2.0\n", {}},
        // Words after the two numbers do not matter; CR LF line ends neither.
        {"  1.0 2.0 comment\r\n  2.0 3.0\r\n", {{1, 2}, {2, 3}}},
        {"1e2 +5E-1\n", {{100, 0.5}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        WriteFile(folder / "x.teng", c.text);
        EXPECT_EQ(LoadEnergySpectrum(folder / "x.teng", kNoScale).Points(), c.points) << c.text;
    }
}

TEST(LoadEnergySpectrum, AMissingFileGivesAnEmptySeries) {
    TempFolder folder;
    EXPECT_TRUE(LoadEnergySpectrum(folder / "14.teng", kNoScale).Empty());
    EXPECT_TRUE(LoadLayerSpectra(folder / "14.eng", kNoScale).Empty());
    EXPECT_TRUE(LoadDepthProfileA(folder / "14.pdepA").Empty());
}

TEST(SimulatedYieldScale, PointsAtOrBelowThePositionAreMultiplied) {
    TempFolder folder;
    WriteFile(folder / "14.teng", "84.999 1.0\n85.000000 1.0\n85.001 1.0\n");
    WriteFile(folder / "14.eng", "84.999 1.0\n\n85.000000 1.0\n85.001 1.0\n");
    const YieldScale scale = YieldScaleFrom({.on = true, .factor = "10", .position = "85.0"});
    const Points expected{{84.999, 10.0}, {85.0, 10.0}, {85.001, 1.0}};
    EXPECT_EQ(LoadEnergySpectrum(folder / "14.teng", scale).Points(), expected);
    EXPECT_EQ(LoadLayerSpectra(folder / "14.eng", scale).Points(), expected);
    // An experimental point exactly at the position is not.
    EXPECT_EQ(scale.ExperimentalYield(85.0, 1.0), 1.0);
    EXPECT_EQ(scale.ExperimentalYield(84.999, 1.0), 10.0);
}

TEST(YieldScaleFrom, OffChangesNothingAndOnNeedsNumbers) {
    const YieldScale off = YieldScaleFrom({.on = false, .factor = "x", .position = "y"});
    EXPECT_EQ(off.SimulatedYield(1.0, 3.0), 3.0);
    EXPECT_EQ(off.ExperimentalYield(1.0, 3.0), 3.0);
    EXPECT_THROW(YieldScaleFrom({.on = true, .factor = "x", .position = "85"}), ValueError);
}

TEST(LoadDepthProfiles, AngstromTakesTwoNumbersAtomsTakesThree) {
    TempFolder folder;
    // Depth file lines: F11.3, F11.5 and (for .pdep) F11.4.
    WriteFile(folder / "14.pdepA", "      0.000    0.33333\n     20.500    0.50000\n");
    WriteFile(folder / "14.pdep",
              "      1.250    0.33333     2.5000\n      3.750    0.50000     2.5000\n"
              "      6.250    0.60000\n      8.750    0.70000     2.5000\n");
    EXPECT_EQ(LoadDepthProfileA(folder / "14.pdepA").Points(),
              (Points{{0.0, 0.33333}, {20.5, 0.5}}));
    // A line of only two numbers is not drawn, and nothing after it.
    EXPECT_EQ(LoadDepthProfileE15(folder / "14.pdep").Points(),
              (Points{{1.25, 0.33333}, {3.75, 0.5}}));
}

TEST(FindResultFile, NamesMatchWithoutRegardToCase) {
    TempFolder folder;
    WriteFile(folder / "meis.eng", "1 2\n");
    WriteFile(folder / "14.pdepA", "1 2\n");
    EXPECT_EQ(FindResultFile(folder.Path(), kTotalSpectrumFileName), folder / "meis.eng");
    EXPECT_EQ(FindResultFile(folder.Path(), "14.PDEPA"), folder / "14.pdepA");
    EXPECT_EQ(FindResultFile(folder.Path(), "14.pdepA"), folder / "14.pdepA");
    EXPECT_FALSE(FindResultFile(folder.Path(), kPileupSpectrumFileName).has_value());
    EXPECT_FALSE(FindResultFile(folder / "missing", "14.eng").has_value());
    // An exact match wins over others that differ only in case.
    WriteFile(folder / "MEIS.eng", "3 4\n");
    EXPECT_EQ(FindResultFile(folder.Path(), "MEIS.eng"), folder / "MEIS.eng");
}

TEST(LeadingNumbers, TakesNumbersAsTheyComeAndStopsAtAnythingElse) {
    std::array<double, 3> values{};
    EXPECT_EQ(LeadingNumbers("  1.5   -2e3 7", values), 3u);
    EXPECT_EQ(values, (std::array<double, 3>{1.5, -2000.0, 7.0}));
    EXPECT_EQ(LeadingNumbers("1.5abc 2", values), 1u);
    EXPECT_EQ(LeadingNumbers("nan 1 2", values), 0u);
    EXPECT_EQ(LeadingNumbers("1 inf 2", values), 1u);
    EXPECT_EQ(LeadingNumbers("", values), 0u);
}

}  // namespace
}  // namespace korvane
