#include "gui/results/exp_rebin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui/results/exp_fields.h"

namespace korvane {
namespace {

using Points = std::vector<SeriesPoint>;

TEST(RebinCounts, EachIntervalAddsItsCountTimesTheFractionInside) {
    // Intervals [0, 2] carrying 10 and [2, 6] carrying 40; y[0] is unused.
    const Points points{{0, 999}, {2, 10}, {6, 40}};
    struct Case {
        double lo, hi, counts;
    };
    const Case cases[] = {
        {0, 2, 10},      // the first interval whole
        {1, 2, 5},       // half of it
        {2, 3, 10},      // a quarter of the second
        {1, 4, 5 + 20},  // parts of both
        {-5, 10, 50},    // everything
        {6, 8, 0},       // beyond the last point
        {-3, 0, 0},      // before the first (y[0] never counts)
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RebinCounts(points, c.lo, c.hi), c.counts) << c.lo << ".." << c.hi;
    }
}

TEST(RebinCounts, ARepeatedXGivesItsCountToTheOneBinThatHoldsIt) {
    // The interval from x = 2 to x = 2 carries 7.
    const Points points{{0, 0}, {2, 4}, {2, 7}, {4, 2}};
    EXPECT_DOUBLE_EQ(RebinCounts(points, 1, 3), 4 * 0.5 + 7 + 2 * 0.5);
    // Exactly on a bin edge: the bin above takes it, the bin below does not,
    // so the count is neither lost nor doubled.
    EXPECT_DOUBLE_EQ(RebinCounts(points, 0, 2), 4);
    EXPECT_DOUBLE_EQ(RebinCounts(points, 2, 4), 7 + 2);
}

TEST(RebinCounts, AFallingIntervalIsTakenFromItsSmallerToItsLargerX) {
    const Points points{{0, 0}, {4, 8}, {2, 6}};
    EXPECT_DOUBLE_EQ(RebinCounts(points, 2, 3), 8 * 0.25 + 6 * 0.5);
}

TEST(CopyBins, EveryBinHoldsWhatRebinCountsGivesForIt) {
    // Uneven, locally falling and repeated x values with a 0.37 keV width.
    Points points;
    for (int i = 0; i < 300; ++i) {
        const double x = 12.0 + 0.23 * i + 0.15 * std::sin(i * 1.7) + (i % 17 == 0 ? 0.0 : 0.001);
        points.push_back({x, 50.0 + 30.0 * std::cos(i * 0.3)});
        if (i % 41 == 0) points.push_back({x, 9.0});
    }
    const double width = 0.37;
    const Points bins = CopyBins(points, width);
    const double first_k = std::trunc(points.front().x / width) - 1;
    const double last_k = std::trunc(points.back().x / width) + 1;
    ASSERT_EQ(bins.size(), static_cast<std::size_t>(last_k - first_k + 1));
    double total = 0.0;
    for (std::size_t b = 0; b < bins.size(); ++b) {
        const double lo = width * (first_k + static_cast<double>(b));
        const double hi = width * (first_k + static_cast<double>(b) + 1);
        EXPECT_DOUBLE_EQ(bins[b].x, (lo + hi) / 2) << b;
        EXPECT_DOUBLE_EQ(bins[b].y, RebinCounts(points, lo, hi)) << b;
        total += bins[b].y;
    }
    // Nothing lost: every count but y[0] lands in some bin.
    double counted = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) counted += points[i].y;
    EXPECT_NEAR(total, counted, 1e-9 * counted);
}

TEST(CopyBins, NoBinsWithoutPointsOrWhenTheLastXLiesBelowTheFirst) {
    EXPECT_TRUE(CopyBins({}, 1.0).empty());
    EXPECT_TRUE(CopyBins({{5, 1}, {7, 2}, {4, 3}}, 1.0).empty());
    // One point: three bins around it, all empty.
    EXPECT_EQ(CopyBins({{5.5, 1}}, 1.0), (Points{{4.5, 0}, {5.5, 0}, {6.5, 0}}));
}

TEST(CopyBins, AWidthThatIsNotPositiveOrARangeTooWideIsRefused) {
    const Points points{{0, 1}, {10, 2}};
    for (double width : {0.0, -0.01, std::nan("")}) {
        EXPECT_THROW(CopyBins(points, width), ExpDataError) << width;
    }
    EXPECT_THROW(CopyBins({{0, 1}, {1e12, 2}}, 0.01), ExpDataError);
    EXPECT_THROW(CopyBins({{-1e300, 1}, {1e300, 2}}, 1e-10), ExpDataError);
}

}  // namespace
}  // namespace korvane
