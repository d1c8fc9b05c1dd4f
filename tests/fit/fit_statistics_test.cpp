// The pieces a fit is built from: the Poisson deviance and its residuals,
// the placing of measured points on the energy axis and the counts a
// channel histogram gives them, and the parameter names.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/fit_error.h"
#include "fit/parameter_name.h"
#include "fit/poisson_deviance.h"
#include "fit/spectrum_bins.h"

namespace korvane::fit {
namespace {

TEST(PoissonDeviance, AgreesWithTheFormulaWorkedByHand) {
    struct Case {
        double mu, n, deviance;
    };
    // 2 (mu - n + n ln(n / mu)), worked by hand.
    const Case cases[] = {
        {5.0, 5.0, 0.0},
        {4.0, 0.0, 8.0},                                      // 2 mu when nothing was counted
        {2.0, 3.0, 2.0 * (2.0 - 3.0 + 3.0 * std::log(1.5))},  // 0.432790...
        {100.0, 90.0, 2.0 * (10.0 + 90.0 * std::log(0.9))},   // 1.034...
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PoissonDeviance(c.mu, c.n), c.deviance, 1e-12) << c.mu << " " << c.n;
        EXPECT_NEAR(DevianceResidual(c.mu, c.n) * DevianceResidual(c.mu, c.n), c.deviance, 1e-12);
    }
    EXPECT_LT(DevianceResidual(2.0, 3.0), 0.0);  // fewer expected than counted
    EXPECT_GT(DevianceResidual(4.0, 3.0), 0.0);
    // For many counts the deviance approaches the Pearson chi-square.
    EXPECT_NEAR(PoissonDeviance(10000.0, 10100.0), PearsonTerm(10000.0, 10100.0), 0.01);
    // A bin with counts where the model expects none costs much, not infinity.
    EXPECT_TRUE(std::isfinite(PoissonDeviance(0.0, 5.0)));
    EXPECT_GT(PoissonDeviance(0.0, 5.0), 100.0);
}

TEST(PoissonDeviance, ResidualSlopeIsTheDerivativeAlsoWhereExpectedEqualsCounted) {
    for (const double n : {0.0, 1.0, 7.0, 250.0}) {
        for (const double mu : {0.5, 1.0, 7.0, 7.0000000001, 240.0, 250.0}) {
            const double h = 1e-6 * mu;
            const double numeric =
                (DevianceResidual(mu + h, n) - DevianceResidual(mu - h, n)) / (2.0 * h);
            EXPECT_NEAR(DevianceResidualSlope(mu, n), numeric, 1e-5 * std::fabs(numeric) + 1e-9)
                << "mu " << mu << ", n " << n;
        }
    }
}

TEST(SpectrumBins, ChannelNumbersAreUpperEdgesOfTheirEnergyBins) {
    const std::vector<double> channels{1.0, 2.0, 10.0};
    const std::vector<EnergyBin> bins = ChannelBins(channels, 2.0, 0.5);
    // Channel N: (N - 1 - offset) x gain .. (N - offset) x gain.
    EXPECT_DOUBLE_EQ(bins[0].low_keV, -1.0);
    EXPECT_DOUBLE_EQ(bins[0].high_keV, 1.0);
    EXPECT_DOUBLE_EQ(bins[2].low_keV, 17.0);
    EXPECT_DOUBLE_EQ(bins[2].high_keV, 19.0);
    const std::vector<EnergyBin> energy_bins = EnergyBins(std::vector<double>{10.0, 11.0, 13.0});
    EXPECT_DOUBLE_EQ(energy_bins[0].low_keV, 9.5);
    EXPECT_DOUBLE_EQ(energy_bins[1].low_keV, 10.5);
    EXPECT_DOUBLE_EQ(energy_bins[1].high_keV, 12.0);
    EXPECT_DOUBLE_EQ(energy_bins[2].high_keV, 14.0);
}

TEST(SpectrumBins, HistogramCountsFollowASmoothDensityOnRisingAndFallingScales) {
    // Channels of 1 keV from 0 keV holding 10, 20, 30, 40 counts: densities
    // 10 .. 40 per keV, edge densities 10 (scale end), 15, 25, 35, 40 (end).
    const std::vector<double> rising{0.0, 1000.0, 2000.0, 3000.0, 4000.0};
    const std::vector<double> falling{4000.0, 3000.0, 2000.0, 1000.0, 0.0};
    const std::vector<double> counts{10.0, 20.0, 30.0, 40.0};
    const std::vector<double> reversed{40.0, 30.0, 20.0, 10.0};
    // Worked by hand from the cubic cumulative of each channel,
    // C(t) = (t^3 - 2t^2 + t) m0 + (3t^2 - 2t^3) N + (t^3 - t^2) m1:
    //   channel 0 (m0 10, m1 15):  C(t) = 5t^3 - 5t^2 + 10t,   C(0.5) = 4.375
    //   channel 1 (m0 15, m1 25):  C(t) = 5t^2 + 15t (a linear density)
    //   channel 3 (m0 35, m1 40):  C(t) = -5t^3 + 10t^2 + 35t, C(0.5) = 19.375
    struct Case {
        double low, high, expected;
    };
    const Case cases[] = {
        {0.0, 4.0, 100.0},          // every channel whole
        {1.0, 3.0, 50.0},           // whole channels keep their counts
        {1.25, 1.75, 10.0},         // 15 x 0.5 + 5 x (0.5625 - 0.0625)
        {0.5, 1.5, 5.625 + 8.75},   // (10 - 4.375) + (7.5 + 1.25)
        {-3.0, 0.5, 4.375},         // below the scale counts nothing
        {3.5, 9.0, 40.0 - 19.375},  // above likewise
        {2.0, 2.0, 0.0},            // no width
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(HistogramCounts(rising, counts, {c.low, c.high}), c.expected, 1e-12) << c.low;
        EXPECT_NEAR(HistogramCounts(falling, reversed, {c.low, c.high}), c.expected, 1e-12)
            << c.low;
    }
}

TEST(SpectrumBins, BinCountsHaveNoKinkWhereABinEdgeCrossesAChannelEdge) {
    // A peaked histogram; a bin of one channel's width slides across the
    // channel edges at 2 and 3 keV. The left and right slopes of its counts
    // agree (an even spread would give slopes differing by the change in
    // density, 30 per keV here).
    const std::vector<double> scale{0.0, 1000.0, 2000.0, 3000.0, 4000.0, 5000.0};
    const std::vector<double> counts{5.0, 20.0, 80.0, 20.0, 5.0};
    auto bin_counts = [&](double shift) {
        return HistogramCounts(scale, counts, {1.0 + shift, 2.0 + shift});
    };
    const double h = 1e-6;
    for (const double edge : {1.0, 2.0}) {
        const double right = (bin_counts(edge + h) - bin_counts(edge)) / h;
        const double left = (bin_counts(edge) - bin_counts(edge - h)) / h;
        EXPECT_NEAR(right, left, 1e-3) << "shift " << edge;
    }
}

TEST(ParameterNames, ReadAndWrittenBackOrRefusedWithTheName) {
    const char* known[] = {"layer1.thickness",
                           "layer12.fraction.Hf",
                           "calibration.gain",
                           "calibration.offset",
                           "resolution",
                           "charge",
                           "energy",
                           "spectrum2.charge",
                           "spectrum1.calibration.gain"};
    for (const char* text : known) EXPECT_EQ(ParameterNameText(ParseParameterName(text)), text);
    const ParameterName fraction = ParseParameterName("layer3.fraction.O");
    EXPECT_EQ(fraction.kind, ParameterKind::LayerFraction);
    EXPECT_EQ(fraction.layer, 2);
    EXPECT_EQ(fraction.element, "O");
    EXPECT_EQ(*ParseParameterName("spectrum2.energy").spectrum, 1);

    const char* unknown[] = {"layer0.thickness",           "layer1.thick", "layer1.fraction.",
                             "layerA.thickness",           "gain",         "spectrum0.charge",
                             "spectrum1.layer1.thickness", "Charge",       ""};
    for (const char* text : unknown) {
        try {
            ParseParameterName(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const FitError& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(text) + "\""),
                      std::string::npos);
        }
    }
}

}  // namespace
}  // namespace korvane::fit
