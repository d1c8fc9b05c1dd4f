#include "gui/results/exp_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/results/exp_draw.h"
#include "gui/results/exp_text_file.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;
using Points = std::vector<SeriesPoint>;

const YieldScale kNoScale{};

TEST(WriteExpCopy, HeaderLinesThenOneLinePerBinInSixDecimals) {
    TempFolder folder;
    // Points at 1, 2 and 3 keV, 1 keV wide bins: k from trunc(1) - 1 = 0 to
    // trunc(3) + 1 = 4.
    const auto copy = folder / "exp_03.eng";
    WriteExpCopy(copy, {{1.0, 0}, {2.0, 6}, {3.0, 8}}, {"title", " Dose"}, 2, 1.0);
    EXPECT_EQ(testing::ReadFile(copy),
              "title\n Dose\n"
              "0.500000 0.000000\n1.500000 6.000000\n2.500000 8.000000\n3.500000 0.000000\n"
              "4.500000 0.000000\n");
    // A header count below the kept lines writes only that many.
    WriteExpCopy(copy, {}, {"title", " Dose"}, 1, 1.0);
    EXPECT_EQ(testing::ReadFile(copy), "title\n");
}

TEST(WriteExpCopy, ARefusedWidthLeavesTheOlderCopyAsItWas) {
    TempFolder folder;
    const auto copy = folder / "exp_01.eng";
    WriteFile(copy, "older copy\n");
    EXPECT_THROW(WriteExpCopy(copy, {{1, 1}, {2, 2}}, {}, 0, 0.0), std::runtime_error);
    EXPECT_EQ(testing::ReadFile(copy), "older copy\n");
}

TEST(ReadExpCopyPoints, SkipsTheHeaderAndTakesLinesThatStartWithTwoNumbers) {
    TempFolder folder;
    const auto copy = folder / "exp_01.eng";
    // The header's first line holds two numbers: only skipping keeps it out.
    WriteFile(copy, "1024 20.0\ntitle\n1.5 10\nnot a point\n2.5\n3.5 30 extra\n");
    EXPECT_EQ(ReadExpCopyPoints(copy, 2, 0, kNoScale), (Points{{1.5, 10}, {3.5, 30}}));
    EXPECT_TRUE(ReadExpCopyPoints(folder / "exp_02.eng", 0, 0, kNoScale).empty());
}

TEST(ReadExpCopyPoints, AtMostTenThousandPoints) {
    TempFolder folder;
    const auto copy = folder / "exp_01.eng";
    std::string text;
    for (int i = 0; i < 12000; ++i) text += std::to_string(i) + ".5 1\n";
    WriteFile(copy, text);
    const Points points = ReadExpCopyPoints(copy, 0, 0, kNoScale);
    ASSERT_EQ(points.size(), kMaxDrawnExpPoints);
    EXPECT_DOUBLE_EQ(points.back().x, 9999.5);
}

TEST(ReadExpCopyPoints, SmoothsThenScalesBelowTheEnergyPositionBySmoothedEnergy) {
    TempFolder folder;
    const auto copy = folder / "exp_01.eng";
    WriteFile(copy, "title\n84 10\n85 40\n86 70\n87 100\n");
    // P = 1: means over three points, fewer at the ends.
    const Points smoothed = ReadExpCopyPoints(copy, 1, 1, kNoScale);
    EXPECT_EQ(smoothed, (Points{{84.5, 25}, {85, 40}, {86, 70}, {86.5, 85}}));
    // Scale 10 below 85.0 keV: the smoothed point at exactly 85 keV stays.
    const YieldScale scale{.factor = 10.0, .energy_position_keV = 85.0};
    EXPECT_EQ(ReadExpCopyPoints(copy, 1, 1, scale),
              (Points{{84.5, 250}, {85, 40}, {86, 70}, {86.5, 85}}));
    // Without smoothing, 84 keV is scaled and 85 keV is not.
    EXPECT_EQ(ReadExpCopyPoints(copy, 1, 0, scale),
              (Points{{84, 100}, {85, 40}, {86, 70}, {87, 100}}));
}

TEST(ExpSeriesPoints, OnlyShownSlotsWithACopyAndOnTheDetailTabASourceAreDrawn) {
    TempFolder folder;
    ExpSlots slots;
    WriteFile(folder / "source.dat", "title\n1 1\n");
    // The copy's first line holds two numbers; the slot knows it is a header.
    WriteFile(folder / "exp_01.eng", "1024 20\n1.5 10\n2.5 20\n");
    slots.Occupy(0, folder / "source.dat", folder / "exp_01.eng", 1, false);
    const Points copy_points{{1.5, 10}, {2.5, 20}};
    EXPECT_EQ(ExpSeriesPoints(slots[0], kExpEnergyTab, 0, kNoScale), copy_points);
    EXPECT_FALSE(ExpSeriesPoints(slots[0], kExpDetailTab, 0, kNoScale)) << "Detail box hidden";
    slots.ShowOnDetail(0);
    EXPECT_EQ(ExpSeriesPoints(slots[0], kExpDetailTab, 0, kNoScale), copy_points);

    std::filesystem::remove(folder / "source.dat");
    EXPECT_FALSE(ExpSeriesPoints(slots[0], kExpDetailTab, 0, kNoScale));
    EXPECT_EQ(ExpSeriesPoints(slots[0], kExpEnergyTab, 0, kNoScale), copy_points);
    std::filesystem::remove(folder / "exp_01.eng");
    EXPECT_FALSE(ExpSeriesPoints(slots[0], kExpEnergyTab, 0, kNoScale));
    EXPECT_FALSE(ExpSeriesPoints(slots[1], kExpEnergyTab, 0, kNoScale)) << "free slot";
}

}  // namespace
}  // namespace korvane
