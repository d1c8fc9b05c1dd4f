#include "engine/physics/pileup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace sintrel {
namespace {

struct PileupResult {
    std::vector<double> removed = std::vector<double>(kPileupChannelCount, 0.0);
    std::vector<double> added = std::vector<double>(kPileupChannelCount, 0.0);
};

PileupResult pile_up(const std::vector<double>& total, int first, int last, double fraction) {
    PileupResult r;
    apply_pileup(total, first, last, fraction, r.removed, r.added);
    return r;
}

TEST(Pileup, SingleChannelLosesTwoCountsPerPileupPulse) {
    // N counts in channel c, Y = 10: P(2c) = N x N / N x 10 x 0.001 = 0.01 N;
    // the pair (c, c) takes its share from channel c twice: D(c) = 0.02 N.
    std::vector<double> total(8193, 0.0);
    total[100] = 1000.0;
    const PileupResult r = pile_up(total, 100, 100, 10.0);
    EXPECT_NEAR(r.added[200], 10.0, 1e-12);
    EXPECT_NEAR(r.removed[100], 20.0, 1e-12);
    EXPECT_NEAR(total[100] - r.removed[100] + r.added[100], 980.0, 1e-12);  // 0.98 N
    EXPECT_NEAR(total[200] - r.removed[200] + r.added[200], 10.0, 1e-12);   // 0.01 N
    for (int k = 0; k < kPileupChannelCount; ++k) {
        if (k == 100 || k == 200) continue;
        ASSERT_EQ(r.added[k], 0.0) << k;
        ASSERT_EQ(r.removed[k], 0.0) << k;
    }
}

TEST(Pileup, TwoChannelsByHand) {
    // T(10) = 100, T(11) = 300, Y = 5, S = 400, Y x 0.001 / S = 1.25E-5.
    // M = 20: pair (10,10): C = 10000, P = 0.125, D(10) += 2 x 0.125.
    // M = 21: pairs (10,11), (11,10): C = 60000, P = 0.75; each pair's share
    //         is 0.375, taken from both channels: D(10) += 0.75, D(11) += 0.75.
    // M = 22: pair (11,11): C = 90000, P = 1.125, D(11) += 2.25.
    std::vector<double> total(8193, 0.0);
    total[10] = 100.0;
    total[11] = 300.0;
    const PileupResult r = pile_up(total, 10, 11, 5.0);
    EXPECT_NEAR(r.added[20], 0.125, 1e-12);
    EXPECT_NEAR(r.added[21], 0.75, 1e-12);
    EXPECT_NEAR(r.added[22], 1.125, 1e-12);
    EXPECT_NEAR(r.removed[10], 1.0, 1e-12);
    EXPECT_NEAR(r.removed[11], 3.0, 1e-12);
    for (int k = 12; k < 20; ++k) {
        EXPECT_EQ(r.added[k], 0.0) << k;  // no sum of two channels of 10..11 lands here
        EXPECT_EQ(r.removed[k], 0.0) << k;
    }
}

TEST(Pileup, EveryPileupPulseTakesTwoCountsAndKeepsTheirChannelSum) {
    // A broad spectrum over channels 300 to 2300.
    std::vector<double> total(8193, 0.0);
    const int first = 300, last = 2300;
    double counts = 0.0;
    for (int k = first; k <= last; ++k) {
        total[k] = 50.0 + 40.0 * std::sin(k * 0.01) + (k % 7);
        counts += total[k];
    }
    const double fraction = 7.5;
    const PileupResult r = pile_up(total, first, last, fraction);
    double removed = 0.0, added = 0.0, removed_channels = 0.0, added_channels = 0.0;
    double corrected = 0.0;
    for (int k = 0; k < kPileupChannelCount; ++k) {
        removed += r.removed[k];
        added += r.added[k];
        removed_channels += k * r.removed[k];
        added_channels += k * r.added[k];
        corrected += (k < 8193 ? total[k] : 0.0) - r.removed[k] + r.added[k];
    }
    // Every ordered pair of occupied channels contributes (first > 0), so the
    // pile-up total is Y x 0.001 x S.
    EXPECT_NEAR(added, fraction * 0.001 * counts, 1e-9 * counts);
    EXPECT_NEAR(removed, 2.0 * added, 1e-9 * counts);
    // A pulse in channel i + j came from channels i and j.
    EXPECT_NEAR(removed_channels, added_channels, 1e-9 * added_channels);
    EXPECT_NEAR(corrected, counts - added, 1e-9 * counts);
    for (int k = 0; k < 2 * first; ++k) ASSERT_EQ(r.added[k], 0.0) << k;
    for (int k = 2 * last + 1; k < kPileupChannelCount; ++k) ASSERT_EQ(r.added[k], 0.0) << k;
}

TEST(Pileup, ZeroFractionOrEmptyRangeChangesNothing) {
    std::vector<double> total(8193, 0.0);
    total[40] = 10.0;
    PileupResult r = pile_up(total, 40, 40, 0.0);
    for (int k = 0; k < kPileupChannelCount; ++k) {
        ASSERT_EQ(r.added[k], 0.0);
        ASSERT_EQ(r.removed[k], 0.0);
    }
    r = pile_up(total, 50, 49, 10.0);
    EXPECT_EQ(r.added[80], 0.0);
}

TEST(Pileup, ArraysTooShortForTwiceTheLastChannelAreRefused) {
    std::vector<double> total(8193, 1.0);
    std::vector<double> removed(8193), added(8193);
    EXPECT_THROW(apply_pileup(total, 1, 8000, 10.0, removed, added), std::out_of_range);
}

}  // namespace
}  // namespace sintrel
