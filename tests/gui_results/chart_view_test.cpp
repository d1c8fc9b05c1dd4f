/*
 * Checks chart helpers of the results view. ZoomHistory keeps up to ten views truncated to whole
 * units for undo. The reset-limit functions derive axis ranges from the shown series.
 * LogAxisSwitch and PointerSizePixels pick axis and pointer settings, and MovingAverage smooths
 * points.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "gui/results/axis_rules.h"
#include "gui/results/smoothing.h"
#include "gui/results/zoom_history.h"

namespace korvane {
namespace {

// Kept(n) is Zoom(n) after truncation toward zero: for example, 101.7 becomes 101 and 0.9 becomes
// 0.
AxisLimits Zoom(int n) {
    // A distinct view per zoom, with fractions that the history drops.
    return {100.0 + n + 0.7, 200.0 + n + 0.4, 0.9, 1000.0 * n + 0.5};
}

AxisLimits Kept(int n) {
    return {100.0 + n, 200.0 + n, 0.0, 1000.0 * n};
}

// The reset view plus eleven zooms make twelve views. Only Zoom(2)…Zoom(11) remain, Position 9 is
// the newest, and nine undos reach Kept(2).
TEST(ZoomHistory, ElevenZoomsKeepTheLastTenViewsAndNineUndosReachTheOldest) {
    ZoomHistory history;
    history.Reset({0, 1000, -0.01, 500});
    for (int n = 1; n <= 11; ++n) history.Zoomed(Zoom(n));
    EXPECT_EQ(history.Position(), 9);
    for (int n = 10; n >= 2; --n) EXPECT_EQ(history.Undo(), Kept(n)) << n;
    EXPECT_EQ(history.Position(), 0);
    EXPECT_EQ(history.Entry(0), Kept(2));
    EXPECT_FALSE(history.Undo().has_value());
    EXPECT_FALSE(history.Undo().has_value());
}

TEST(ZoomHistory, UndoRestoresWholeUnits) {
    ZoomHistory history;
    // Expected: 1000.9 becomes 1000, and -0.01 becomes 0.
    history.Reset({0.5, 1000.9, -0.01, 500.5});
    history.Zoomed({512.7, 698.4, 10.2, 20.8});
    history.Zoomed({600.1, 650.9, 12.0, 15.0});
    EXPECT_EQ(history.Undo(), (AxisLimits{512, 698, 10, 20}));
    // Back to the reset view; negative limits truncate toward zero.
    EXPECT_EQ(history.Undo(), (AxisLimits{0, 1000, 0, 500}));
    EXPECT_FALSE(history.Undo().has_value());
}

TEST(ZoomHistory, AResetStartsAgainAndAnEmptyHistoryDoesNothing) {
    ZoomHistory history;
    EXPECT_FALSE(history.Undo().has_value());
    // With no reset, the first zoom becomes the first entry, so there is nothing earlier to return
    // to.
    history.Zoomed(Zoom(1));  // before any reset: the first known view
    EXPECT_FALSE(history.Undo().has_value());
    history.Zoomed(Zoom(2));
    // A reset drops the history and leaves the reset view as the only entry.
    history.Reset({0, 10, 0, 5});
    EXPECT_EQ(history.Position(), 0);
    EXPECT_FALSE(history.Undo().has_value());
}

TEST(TruncatedLimit, TowardZeroWithinRange) {
    EXPECT_EQ(TruncatedLimit(-0.01), 0.0);
    EXPECT_EQ(TruncatedLimit(-2.7), -2.0);
    // Large values are capped at 9.0e18, and NaN becomes 0.
    EXPECT_EQ(TruncatedLimit(1e30), 9.0e18);
    EXPECT_EQ(TruncatedLimit(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

Series MakeSeries(std::vector<SeriesPoint> points) {
    return Series{{std::move(points)}};
}

TEST(EnergyResetLimits, ShownSeriesWithHeadroomAndTheLogMinimum) {
    const Series a = MakeSeries({{120, 5}, {300, 40}});
    const Series b = MakeSeries({{80, 2}, {250, 100}});
    // x spans the smallest to largest x over all series (80 to 300). The y top is the largest y
    // (100) times 1.05 twice. The y bottom is -0.01 on a linear axis and 0.001 on a log axis.
    EXPECT_EQ(EnergyResetLimits({&a, &b}, false), (AxisLimits{80, 300, -0.01, 100 * 1.05 * 1.05}));
    EXPECT_EQ(EnergyResetLimits({&a, &b}, true), (AxisLimits{80, 300, 0.001, 100 * 1.05 * 1.05}));
    const Series empty;
    EXPECT_FALSE(EnergyResetLimits({&empty}, false).has_value());
    EXPECT_FALSE(EnergyResetLimits({}, false).has_value());
}

TEST(CompositionLimits, FromZeroToTheDeepestPoint) {
    const Series a = MakeSeries({{0, 0.3}, {350, 0.5}});
    const Series b = MakeSeries({{0, 1.0}, {120, 1.0}});
    // The depth axis runs from 0 to the largest x of any series; y is fixed at -0.01 to 1.05.
    EXPECT_EQ(CompositionResetLimits({&a, &b}), (AxisLimits{0, 350, -0.01, 1.05}));
    EXPECT_EQ(CompositionResetLimits({}), (AxisLimits{0, 0, -0.01, 1.05}));
    // A chart whose bottom axis was never set gets one; a set one stays.
    EXPECT_EQ(CompositionAxesWhenUnset({0, 0, 0, 0}, {&a, &b}), (AxisLimits{0, 350, 0, 1.05}));
    EXPECT_FALSE(CompositionAxesWhenUnset({0, 100, 0, 1}, {&a}).has_value());
}

TEST(LogAxisSwitch, LogFromATenthLinearFromZero) {
    EXPECT_EQ(LogAxisSwitch(true), (YieldAxisSwitch{.logarithmic = true, .minimum = 0.1}));
    EXPECT_EQ(LogAxisSwitch(false), (YieldAxisSwitch{.logarithmic = false, .minimum = 0.0}));
}

TEST(PointerSizePixels, OnTheEnergyTabsWithACalibration) {
    // The size gains one pixel (0 gives 1, 3 gives 4). A result only comes on energy tabs whose
    // calibration reads as a nonzero number.
    EXPECT_EQ(PointerSizePixels(0, ResultsTab::EnergySpectra, "0.04"), 1);
    EXPECT_EQ(PointerSizePixels(3, ResultsTab::EnergyDetail, "0.04"), 4);
    EXPECT_FALSE(PointerSizePixels(1, ResultsTab::EnergySpectra, "0").has_value());
    EXPECT_FALSE(PointerSizePixels(1, ResultsTab::EnergySpectra, "abc").has_value());
    EXPECT_FALSE(PointerSizePixels(1, ResultsTab::CompositionA, "0.04").has_value());
}

TEST(MovingAverage, WindowOfTwoPPlusOneShortenedAtTheEnds) {
    const std::vector<SeriesPoint> points{{1, 10}, {2, 20}, {3, 60}, {4, 20}, {5, 40}};
    EXPECT_EQ(MovingAverage(points, 0), points);
    // P = 1: (1+2)/2, (1+2+3)/3, ..., (4+5)/2.
    const std::vector<SeriesPoint> smoothed{{1.5, 15}, {2, 30}, {3, 100.0 / 3}, {4, 40}, {4.5, 30}};
    const std::vector<SeriesPoint> result = MovingAverage(points, 1);
    ASSERT_EQ(result.size(), smoothed.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
        EXPECT_DOUBLE_EQ(result[i].x, smoothed[i].x) << i;
        EXPECT_DOUBLE_EQ(result[i].y, smoothed[i].y) << i;
    }
    // A window wider than the data averages everything.
    for (const SeriesPoint& point : MovingAverage(points, 50)) {
        EXPECT_DOUBLE_EQ(point.x, 3.0);
        EXPECT_DOUBLE_EQ(point.y, 30.0);
    }
    EXPECT_TRUE(MovingAverage({}, 5).empty());
}

}  // namespace
}  // namespace korvane
