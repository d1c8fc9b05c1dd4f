#include "gui/results/regions_of_interest.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

// Marks one region from x_start to x_end on the Detail chart.
std::optional<std::size_t> Mark(RegionList& regions, double x_start, double x_end) {
    if (!regions.StartMarking()) return std::nullopt;
    regions.PlaceStartLine(x_start, ResultsTab::EnergyDetail);
    return regions.PlaceEndLine(x_end, ResultsTab::EnergyDetail);
}

TEST(RegionList, TheIntervalRunsFromTheSmallerToTheLargerLineWhicheverWayTheMouseWasDragged) {
    RegionList regions;
    ASSERT_EQ(Mark(regions, 620.0, 580.0), 0u);
    ASSERT_EQ(Mark(regions, 580.0, 620.0), 1u);
    EXPECT_EQ(regions.Interval(0), (Range{580.0, 620.0}));
    EXPECT_EQ(regions.Interval(1), (Range{580.0, 620.0}));
    // Start and end at the same place: an interval of one energy.
    ASSERT_EQ(Mark(regions, 600.0, 600.0), 2u);
    EXPECT_EQ(regions.Interval(2), (Range{600.0, 600.0}));
    EXPECT_EQ(regions.MarkerLines(0), (std::vector<double>{620.0, 580.0}));
    EXPECT_EQ(regions.MarkerTab(0), ResultsTab::EnergyDetail);
}

TEST(RegionList, MarkingGoesFromSumThroughTheStartLineToTheEndLine) {
    RegionList regions;
    // Mouse clicks while nothing is being marked change nothing.
    regions.PlaceStartLine(100.0, ResultsTab::EnergySpectra);
    EXPECT_EQ(regions.PlaceEndLine(200.0, ResultsTab::EnergySpectra), std::nullopt);
    EXPECT_EQ(regions.Count(), 0u);

    EXPECT_EQ(regions.StartMarking(), 0u);
    // The region counts from "Sum" on, but has no interval before its first line.
    EXPECT_EQ(regions.Count(), 1u);
    EXPECT_EQ(regions.BeingMarked(), 0u);
    EXPECT_EQ(regions.Interval(0), std::nullopt);
    EXPECT_EQ(regions.MarkerTab(0), std::nullopt);

    regions.PlaceStartLine(40.0, ResultsTab::CompositionE15);
    EXPECT_EQ(regions.Interval(0), (Range{40.0, 40.0}));
    EXPECT_EQ(regions.PlaceEndLine(10.0, ResultsTab::CompositionE15), 0u);
    EXPECT_EQ(regions.BeingMarked(), std::nullopt);
    EXPECT_EQ(regions.Interval(0), (Range{10.0, 40.0}));
    EXPECT_EQ(regions.MarkerTab(0), ResultsTab::CompositionE15);
    EXPECT_EQ(regions.Interval(1), std::nullopt);
}

TEST(RegionList, AtMostTenRegions) {
    RegionList regions;
    for (std::size_t r = 0; r < kMaxRegions; ++r) {
        ASSERT_EQ(Mark(regions, 100.0 + r, 110.0 + r), r);
    }
    EXPECT_EQ(regions.StartMarking(), std::nullopt);
    EXPECT_EQ(regions.Count(), 10u);
    EXPECT_EQ(regions.BeingMarked(), std::nullopt);
    // The click that would have placed a line of an eleventh region does nothing.
    regions.PlaceStartLine(1.0, ResultsTab::EnergyDetail);
    EXPECT_EQ(regions.Interval(9), (Range{109.0, 119.0}));
}

TEST(RegionList, DeleteRemovesOnlyTheLastRegionAndItsNumberIsGivenAgain) {
    RegionList regions;
    EXPECT_EQ(regions.DeleteLast(), std::nullopt);
    Mark(regions, 1.0, 2.0);
    Mark(regions, 3.0, 4.0);
    Mark(regions, 5.0, 6.0);
    EXPECT_EQ(regions.DeleteLast(), 2u);
    EXPECT_EQ(regions.Count(), 2u);
    EXPECT_EQ(regions.Interval(2), std::nullopt);
    EXPECT_EQ(regions.Interval(1), (Range{3.0, 4.0}));
    // The next "Sum" marks region 3 (index 2) again, with its new lines.
    EXPECT_EQ(Mark(regions, 8.0, 7.0), 2u);
    EXPECT_EQ(regions.Interval(2), (Range{7.0, 8.0}));
}

TEST(RegionList, DeletingTheRegionBeingMarkedEndsTheMarking) {
    RegionList regions;
    Mark(regions, 1.0, 2.0);
    regions.StartMarking();
    regions.PlaceStartLine(5.0, ResultsTab::EnergySpectra);
    EXPECT_EQ(regions.DeleteLast(), 1u);
    EXPECT_EQ(regions.BeingMarked(), std::nullopt);
    // The release of the mouse button no longer adds a line anywhere.
    EXPECT_EQ(regions.PlaceEndLine(6.0, ResultsTab::EnergySpectra), std::nullopt);
    EXPECT_EQ(regions.Count(), 1u);
    EXPECT_EQ(regions.MarkerLines(0), (std::vector<double>{1.0, 2.0}));
}

TEST(RegionColour, TheLineColoursOfTheElementSlots) {
    // Red, green, blue of the line colour table for regions 1, 2, 6 and 10.
    EXPECT_EQ(RegionColour(0), (Rgb{0, 0, 255}));
    EXPECT_EQ(RegionColour(1), (Rgb{0, 255, 0}));
    EXPECT_EQ(RegionColour(5), (Rgb{127, 0, 0}));
    EXPECT_EQ(RegionColour(9), (Rgb{127, 0, 127}));
}

}  // namespace
}  // namespace korvane
