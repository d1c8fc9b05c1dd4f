#include "engine/physics/slab_contribution.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/peak_shape.h"

namespace sintrel {
namespace {

using Boundaries = std::array<double, kChannelBoundaryCount>;
using Buffer = std::array<double, kChannelCount>;

const std::filesystem::path kSigma0Fixture =
    std::filesystem::path(KORVANE_TEST_FIXTURES) / "spectrum" / "sigma0.dat";

const Sigma0Table& fixture_sigma0() {
    static const Sigma0Table table = Sigma0Table::read(kSigma0Fixture);
    return table;
}

// E[c] = c keV: channel c spans c to c + 1 keV.
Boundaries kev_per_channel_scale(SpectrometerMode mode = SpectrometerMode::Rbs) {
    EnergyScaleInputs in;
    in.mode = mode;
    in.kev_per_channel = 1.0;
    in.offset_channel = 0;
    Boundaries e{};
    std::ostringstream log;
    build_energy_scale(in, e, log);
    return e;
}

Boundaries soris_scale() {
    EnergyScaleInputs in;
    in.mode = SpectrometerMode::Soris;
    in.toroidal_voltage_kv = 9.3;
    in.voltage_ratio_kv_per_kev = 0.1589;
    Boundaries e{};
    std::ostringstream log;
    build_energy_scale(in, e, log);
    return e;
}

Boundaries caiciss_scale() {
    EnergyScaleInputs in;
    in.mode = SpectrometerMode::Caiciss;
    in.seconds_per_channel = 10e-9;
    in.flight_path_cm = 71.0;
    in.incident_energy_ev = 2000.0;
    in.projectile_mass_amu = 4.0026;
    Boundaries e{};
    std::ostringstream log;
    build_energy_scale(in, e, log);
    return e;
}

// The channel holding e, by a plain walk over the scale.
int channel_by_walk(const Boundaries& e, double energy_ev) {
    for (int k = 0; k < kChannelCount; ++k) {
        const double lo = std::min(e[k], e[k + 1]);
        const double hi = std::max(e[k], e[k + 1]);
        if (energy_ev >= lo && energy_ev < hi) return k;
    }
    return -1;
}

PeakSynthesisSettings rbs_settings(double fwhm_kev) {
    PeakSynthesisSettings s;
    s.mode = SpectrometerMode::Rbs;
    s.resolution = fwhm_kev;
    s.projectile_z1 = 2.0;
    s.projectile_mass_amu = 4.0;
    return s;
}

// A slab whose yield is by hand
// 1E16 / cos 30deg x 1E-15 x 0.5 x 0.8 x 2 x 3E-3 x 0.25 x 0.9 = 6.235382907E-3.
SlabPeakInputs reference_slab(double emergent_energy_ev) {
    SlabPeakInputs slab;
    slab.slab_index = 7;
    slab.target_z2 = 14.0;
    slab.isotope_abundance = 0.5;
    slab.slab_thickness_atoms_per_cm2 = 1.0e16;
    slab.composition_fraction = 0.25;
    slab.close_encounter_probability = 0.8;
    slab.asymmetry_factor = 1.0;
    slab.emergent_energy_ev = emergent_energy_ev;
    slab.cross_section_barn_per_sr = 2.0;
    slab.ion_fraction = 0.9;
    slab.yield_factor = 3.0e-3;
    return slab;
}
constexpr double kReferenceYield = 6.235382907247958e-3;
constexpr double kThirtyDegrees = std::numbers::pi / 6.0;

double sum_over(const Buffer& buffer, const SlabContribution& c) {
    double sum = 0.0;
    for (int k = c.first_channel; k <= c.last_channel; ++k) sum += buffer[k];
    return sum;
}

TEST(SlabContribution, YieldIsTheProductOfTheSlabsFactors) {
    PeakSynthesisSettings settings = rbs_settings(20.0);
    settings.incident_angle_rad = kThirtyDegrees;
    Buffer buffer{};
    std::ostringstream log;
    const Boundaries scale = kev_per_channel_scale();
    const SlabContribution c =
        slab_contribution(settings, reference_slab(4000.5e3), scale, fixture_sigma0(), buffer, log);
    EXPECT_NEAR(c.yield_ions, kReferenceYield, 1e-12 * kReferenceYield);
    EXPECT_EQ(log.str(), "");
}

TEST(SlabContribution, AsymmetricGaussianHoldsTheWholeYieldForAnyAsymmetry) {
    PeakSynthesisSettings settings = rbs_settings(20.0);  // sigma = 8.5 channels
    settings.incident_angle_rad = kThirtyDegrees;
    const Boundaries scale = kev_per_channel_scale();
    for (double s : {1.0, 2.0, 0.5}) {
        SlabPeakInputs slab = reference_slab(4000.0e3);  // the peak on boundary 4000
        slab.asymmetry_factor = s;
        Buffer buffer{};
        std::ostringstream log;
        const SlabContribution c =
            slab_contribution(settings, slab, scale, fixture_sigma0(), buffer, log);
        // Rising scale: counts are negative. Tolerance covers the trapezoid
        // rule at 8.5 channels per sigma and the exp(-20) cut.
        EXPECT_NEAR(-sum_over(buffer, c), kReferenceYield, 1e-6 * kReferenceYield) << "s " << s;
        double below = 0.0, above = 0.0;
        for (int k = c.first_channel; k <= c.last_channel; ++k)
            (k < 4000 ? below : above) += buffer[k];
        EXPECT_NEAR(below / above, s, 1e-3 * s) << "s " << s;
    }
}

TEST(SlabContribution, SymmetricPeakChannelsMatchTheGaussianIntegral) {
    const PeakSynthesisSettings settings = rbs_settings(20.0);
    const double sigma = 20000.0 / kFwhmPerSigma;
    const double ep = 3000.3e3;
    SlabPeakInputs slab = reference_slab(ep);
    Buffer buffer{};
    std::ostringstream log;
    const Boundaries scale = kev_per_channel_scale();
    const SlabContribution c =
        slab_contribution(settings, slab, scale, fixture_sigma0(), buffer, log);
    EXPECT_NEAR(c.total_width_ev, sigma, 1e-9 * sigma);
    auto cumulative = [&](double e) {
        return 0.5 * std::erfc(-(e - ep) / (sigma * std::sqrt(2.0)));
    };
    const double yield = c.yield_ions;
    const double peak_channel_counts = yield * (cumulative(3001e3) - cumulative(3000e3));
    for (int k = 2980; k <= 3020; ++k) {
        const double expected = -yield * (cumulative((k + 1) * 1e3) - cumulative(k * 1e3));
        EXPECT_NEAR(buffer[k], expected, 2e-3 * peak_channel_counts) << k;
    }
}

TEST(SlabContribution, WidthAddsStragglingAndDetectorInQuadrature) {
    const Boundaries linear = kev_per_channel_scale(SpectrometerMode::Meis);
    const Boundaries soris = soris_scale();
    const struct {
        const char* name;
        SpectrometerMode mode;
        int straggling_model;
        double resolution;
        double emergent_energy_ev;
        double expected_sigma_ev;  // by hand
    } cases[] = {
        // sqrt(2.25 x 4E4 + (0.01 x 1E5 / 2.35482)^2)
        {"MEIS Lindhard-Scharff", SpectrometerMode::Meis, 0, 0.01, 1.0e5, 519.9393042568723},
        // sqrt(2.25 x 9E4 + (0.01 x 1E5 / 2.35482)^2)
        {"MEIS Bohr", SpectrometerMode::Meis, 1, 0.01, 1.0e5, 618.7381353295758},
        // sqrt(2.25 x 4E4 + (1000 x 15 / 2.35482)^2)
        {"RBS", SpectrometerMode::Rbs, 0, 15.0, 1.0e5, 6376.974049265224},
        // sqrt(2.25 x 4E4 + (0.004 x 58000 / 2.35482)^2)
        {"SORIS", SpectrometerMode::Soris, 0, 0.004, 58.0e3, 315.7632851284344},
    };
    for (const auto& c : cases) {
        PeakSynthesisSettings settings = rbs_settings(c.resolution);
        settings.mode = c.mode;
        settings.straggling_model = c.straggling_model;
        settings.straggling_ratio = 2.25;
        SlabPeakInputs slab = reference_slab(c.emergent_energy_ev);
        slab.variance_lindhard_scharff_ev2 = 4.0e4;
        slab.variance_bohr_ev2 = 9.0e4;
        Buffer buffer{};
        std::ostringstream log;
        const SlabContribution result =
            slab_contribution(settings, slab, c.mode == SpectrometerMode::Soris ? soris : linear,
                              fixture_sigma0(), buffer, log);
        const double expected = c.expected_sigma_ev;
        EXPECT_NEAR(result.total_width_ev, expected, 1e-9 * expected) << c.name;
    }
}

TEST(SlabContribution, CaicissWidthIsResolutionTimesTheLocalChannelWidth) {
    const Boundaries scale = caiciss_scale();
    PeakSynthesisSettings settings = rbs_settings(2.5);  // 2.5 channels
    settings.mode = SpectrometerMode::Caiciss;
    const double ep = 1000.0;
    const int k = channel_by_walk(scale, ep);
    ASSERT_GT(k, 0);
    Buffer buffer{};
    std::ostringstream log;
    const SlabContribution c =
        slab_contribution(settings, reference_slab(ep), scale, fixture_sigma0(), buffer, log);
    EXPECT_NEAR(c.total_width_ev, 2.5 * (scale[k] - scale[k + 1]), 1e-9 * c.total_width_ev);
}

TEST(SlabContribution, FallingScalesGivePositiveCountsOfTheWholeYield) {
    const struct {
        const char* name;
        SpectrometerMode mode;
        Boundaries scale;
        double resolution;
        double emergent_energy_ev;
        double lindhard_scharff_variance_ev2;
    } cases[] = {
        {"SORIS", SpectrometerMode::Soris, soris_scale(), 0.004, 58.0e3, 0.0},
        {"CAICISS", SpectrometerMode::Caiciss, caiciss_scale(), 1.0, 1000.0, 2500.0},
    };
    for (const auto& c : cases) {
        PeakSynthesisSettings settings = rbs_settings(c.resolution);
        settings.mode = c.mode;
        SlabPeakInputs slab = reference_slab(c.emergent_energy_ev);
        slab.variance_lindhard_scharff_ev2 = c.lindhard_scharff_variance_ev2;
        Buffer buffer{};
        std::ostringstream log;
        const SlabContribution result =
            slab_contribution(settings, slab, c.scale, fixture_sigma0(), buffer, log);
        EXPECT_NEAR(sum_over(buffer, result), result.yield_ions, 1e-4 * result.yield_ions)
            << c.name;
        for (int k = result.first_channel; k <= result.last_channel; ++k) {
            ASSERT_GE(buffer[k], 0.0) << c.name << " " << k;
        }
    }
}

TEST(SlabContribution, ChannelRangeFollowsTheModeAndShape) {
    const Boundaries linear = kev_per_channel_scale();
    const Boundaries soris = soris_scale();
    const Boundaries caiciss = caiciss_scale();
    // sigma = 1000 eV on the linear scale: W = sqrt(40) x 1000 = 6324.56 eV.
    const double unit_sigma_fwhm_kev = kFwhmPerSigma;
    const struct {
        const char* name;
        SpectrometerMode mode;
        PeakShape shape;
        double emg_ratio;
        double emergent_energy_ev;
        int first, last;
    } cases[] = {
        // El = Ep - W = 494 keV, Eh = Ep + W = 506.3 keV
        {"AGAUS", SpectrometerMode::Rbs, PeakShape::AsymmetricGaussian, 0.0, 500000.5, 493, 506},
        // El = Ep - 2.5 x W x 3 = 452.6 keV
        {"EMG ratio 3", SpectrometerMode::Rbs, PeakShape::ExponentiallyModifiedGaussian, 3.0,
         500000.5, 452, 506},
        // El = Ep - 5 W = 468.4 keV (a ratio of 2 is not above 2)
        {"EMG ratio 2", SpectrometerMode::Meis, PeakShape::ExponentiallyModifiedGaussian, 2.0,
         500000.5, 468, 506},
        // Near the bottom the range starts at channel 0, near the top it ends at 8191.
        {"bottom", SpectrometerMode::Rbs, PeakShape::AsymmetricGaussian, 0.0, 2500.0, 0, 8},
        {"top", SpectrometerMode::Meis, PeakShape::AsymmetricGaussian, 0.0, 8190.0e3, 8183, 8191},
        // Beyond the top of the scale nothing is filled.
        {"beyond", SpectrometerMode::Rbs, PeakShape::AsymmetricGaussian, 0.0, 9000.0e3, 8192, 8191},
        {"SORIS", SpectrometerMode::Soris, PeakShape::AsymmetricGaussian, 0.0, 1.0e9, 0, 511},
    };
    for (const auto& c : cases) {
        PeakSynthesisSettings settings = rbs_settings(unit_sigma_fwhm_kev);
        settings.mode = c.mode;
        settings.shape = c.shape;
        settings.emg_ratio = c.emg_ratio;
        if (c.mode != SpectrometerMode::Rbs)
            settings.resolution = 1000.0 / c.emergent_energy_ev * kFwhmPerSigma;
        Buffer buffer{};
        std::ostringstream log;
        const SlabContribution result = slab_contribution(
            settings, reference_slab(c.emergent_energy_ev),
            c.mode == SpectrometerMode::Soris ? soris : linear, fixture_sigma0(), buffer, log);
        if (c.first > c.last) {
            EXPECT_TRUE(result.empty()) << c.name;
        } else {
            EXPECT_EQ(result.first_channel, c.first) << c.name;
            EXPECT_EQ(result.last_channel, c.last) << c.name;
        }
    }

    // CAICISS: the scale falls, so the range runs from the channel of Ep + W
    // to that of Ep - W.
    PeakSynthesisSettings settings = rbs_settings(3.0);
    settings.mode = SpectrometerMode::Caiciss;
    Buffer buffer{};
    std::ostringstream log;
    const SlabContribution result =
        slab_contribution(settings, reference_slab(1000.0), caiciss, fixture_sigma0(), buffer, log);
    const double w = kPeakRangeSigmas * result.total_width_ev;
    EXPECT_EQ(result.first_channel, channel_by_walk(caiciss, 1000.0 + w));
    EXPECT_EQ(result.last_channel, channel_by_walk(caiciss, 1000.0 - w));
    EXPECT_LT(result.first_channel, result.last_channel);
}

TEST(SlabContribution, OnlyTheReturnedRangeOfTheBufferIsWritten) {
    const Boundaries scale = kev_per_channel_scale();
    Buffer buffer;
    buffer.fill(12345.0);
    std::ostringstream log;
    const SlabContribution c = slab_contribution(rbs_settings(20.0), reference_slab(4000.5e3),
                                                 scale, fixture_sigma0(), buffer, log);
    ASSERT_FALSE(c.empty());
    for (int k = 0; k < kChannelCount; ++k) {
        if (k < c.first_channel || k > c.last_channel) {
            ASSERT_EQ(buffer[k], 12345.0) << k;
        } else {
            ASSERT_NE(buffer[k], 12345.0) << k;
        }
    }
}

TEST(SlabContribution, PeakOfZeroWidthPutsTheWholeYieldIntoItsChannel) {
    const struct {
        const char* name;
        SpectrometerMode mode;
        Boundaries scale;
        double emergent_energy_ev;
        double sign;
    } cases[] = {
        {"RBS", SpectrometerMode::Rbs, kev_per_channel_scale(), 2500.5e3, -1.0},
        {"MEIS", SpectrometerMode::Meis, kev_per_channel_scale(SpectrometerMode::Meis), 77.2e3,
         -1.0},
        {"SORIS", SpectrometerMode::Soris, soris_scale(), 58.0e3, 1.0},
        {"CAICISS", SpectrometerMode::Caiciss, caiciss_scale(), 1000.0, 1.0},
    };
    for (const auto& c : cases) {
        PeakSynthesisSettings settings = rbs_settings(0.0);
        settings.mode = c.mode;
        Buffer buffer{};
        std::ostringstream log;
        const SlabContribution result = slab_contribution(
            settings, reference_slab(c.emergent_energy_ev), c.scale, fixture_sigma0(), buffer, log);
        EXPECT_EQ(result.total_width_ev, 0.0);
        const int k = channel_by_walk(c.scale, c.emergent_energy_ev);
        ASSERT_GE(k, result.first_channel) << c.name;
        ASSERT_LE(k, result.last_channel) << c.name;
        EXPECT_DOUBLE_EQ(buffer[k], c.sign * result.yield_ions) << c.name;
        EXPECT_DOUBLE_EQ(sum_over(buffer, result), c.sign * result.yield_ions) << c.name;
    }
}

TEST(SlabContribution, AgausLowerBoundaryExponentOf20GivesNoCounts) {
    // sigma = 1000 eV, s = 3, Ep = 500000 eV. Below the peak the exponent of
    // a boundary at k keV is (500 - k)^2 / 18. The range starts at
    // Ep - 3 W = 481.03 keV, channel 481, whose lower boundary has
    // q = 361 / 18 = 20.06: no counts, although its upper boundary (q = 18)
    // would give some. Channel 482 (q = 18 at its lower boundary) counts.
    const Boundaries scale = kev_per_channel_scale();
    Buffer buffer{};
    std::ostringstream log;
    SlabPeakInputs slab = reference_slab(500000.0);
    slab.asymmetry_factor = 3.0;
    const SlabContribution c =
        slab_contribution(rbs_settings(kFwhmPerSigma), slab, scale, fixture_sigma0(), buffer, log);
    EXPECT_EQ(c.first_channel, 481);
    EXPECT_EQ(buffer[481], 0.0);
    EXPECT_LT(buffer[482], 0.0);
    // Above the peak channel 506 (lower boundary 6000 eV above, q = 18) is
    // the last one of the range and counts.
    EXPECT_EQ(c.last_channel, 506);
    EXPECT_LT(buffer[506], 0.0);
}

TEST(SlabContribution, EmgHasUnitAreaAndReportsItsTailForTheFirstSlabs) {
    // He on Si at 400 keV: e = 100 keV/amu, sigma0 = 3.4 x 10 + 1.0 x 100 +
    // 0.14 x 1000 = 274 eV in the fixture; tau = 1 x 274 x 3 = 822 eV.
    PeakSynthesisSettings settings = rbs_settings(5.0);
    settings.shape = PeakShape::ExponentiallyModifiedGaussian;
    settings.emg_ratio = 3.0;
    const Boundaries scale = kev_per_channel_scale();
    for (int slab_index : {1, 5, 6}) {
        SlabPeakInputs slab = reference_slab(400.0e3);
        slab.slab_index = slab_index;
        Buffer buffer{};
        std::ostringstream log;
        const SlabContribution c =
            slab_contribution(settings, slab, scale, fixture_sigma0(), buffer, log);
        EXPECT_NEAR(-sum_over(buffer, c), c.yield_ions, 1e-4 * c.yield_ions);
        const std::string expected_line =
            std::string(30, ' ') + "sigma0 =  274.0*   3.0*   1.0 =  822.0(eV)\n";
        EXPECT_EQ(log.str(), slab_index <= 5 ? expected_line : "") << slab_index;
    }
}

// A long exponential tail (tau large against sigma: surface slabs, good
// resolution) must stay whole: the channel range reaches down until less
// than 1E-7 of the peak lies beyond it, so the counts of one contribution
// add up to its yield within 1E-6 for any tail length. (Before, the range
// ended 5 s W or 2.5 s W rho_e below the peak, and at dE/E = 0.001 a 95 keV
// He peak from Au lost 14 % of its area at EMG ratio 1 and 37 % at ratio 2.)
// On fine channels the trapezoid sums are far more accurate than that.
TEST(SlabContribution, EmgKeepsItsWholeAreaForAnyTailLength) {
    const struct {
        const char* name;
        SpectrometerMode mode;
        double first_boundary_ev;
        double channel_step_ev;  // negative: falling scale
        double emergent_energy_ev;
        double resolution;
        double asymmetry;
    } cases[] = {
        // sigma = 1000 eV on 1 keV channels.
        {"RBS", SpectrometerMode::Rbs, 0.0, 1000.0, 3.0e6, kFwhmPerSigma, 1.0},
        // dE/E = 0.001: sigma = 21.2 eV on 10 eV channels.
        {"MEIS", SpectrometerMode::Meis, 0.0, 10.0, 50.0e3, 0.001, 1.0},
        {"MEIS s = 0.5", SpectrometerMode::Meis, 0.0, 10.0, 50.0e3, 0.001, 0.5},
        // Three channels of 4 eV: sigma = 12 eV on a falling scale.
        {"CAICISS", SpectrometerMode::Caiciss, 40.0e3, -4.0, 20.0e3, 3.0, 1.0},
    };
    for (const auto& c : cases) {
        Boundaries scale{};
        for (int k = 0; k < kChannelBoundaryCount; ++k)
            scale[k] = c.first_boundary_ev + k * c.channel_step_ev;
        const double sign = c.channel_step_ev > 0.0 ? -1.0 : 1.0;
        PeakSynthesisSettings settings = rbs_settings(c.resolution);
        settings.mode = c.mode;
        settings.shape = PeakShape::ExponentiallyModifiedGaussian;
        SlabPeakInputs slab = reference_slab(c.emergent_energy_ev);
        slab.asymmetry_factor = c.asymmetry;
        const double sigma0 = sigma0_value(fixture_sigma0(), settings.projectile_z1, slab.target_z2,
                                           c.emergent_energy_ev / 1000.0 / 4.0);
        for (double tau_over_sigma : {0.1, 0.3, 1.0, 3.0, 10.0, 30.0, 50.0}) {
            // First the width, then the EMG ratio that gives tau = s sigma0 rho_e.
            Buffer buffer{};
            std::ostringstream log;
            const double sigma =
                slab_contribution(settings, slab, scale, fixture_sigma0(), buffer, log)
                    .total_width_ev;
            settings.emg_ratio = tau_over_sigma * sigma / (c.asymmetry * sigma0);
            buffer.fill(0.0);
            const SlabContribution result =
                slab_contribution(settings, slab, scale, fixture_sigma0(), buffer, log);
            ASSERT_FALSE(result.empty()) << c.name;
            EXPECT_NEAR(sign * sum_over(buffer, result) / result.yield_ions, 1.0, 1e-6)
                << c.name << " tau/sigma " << tau_over_sigma;
            // The tail ends well inside the scale: the range must not
            // simply run to its end.
            const int low_end = sign < 0.0 ? result.first_channel : result.last_channel;
            EXPECT_TRUE(low_end > 0 && low_end < kChannelCount - 1)
                << c.name << " tau/sigma " << tau_over_sigma;
        }
    }
}

TEST(SlabContribution, EmgWithoutTailWarnsAtEveryBoundaryAndGivesNoCounts) {
    PeakSynthesisSettings settings = rbs_settings(5.0);
    settings.shape = PeakShape::ExponentiallyModifiedGaussian;
    settings.emg_ratio = 3.0;
    SlabPeakInputs slab = reference_slab(400.0e3);
    slab.asymmetry_factor = 0.0;  // tau = 0
    const Boundaries scale = kev_per_channel_scale();
    Buffer buffer{};
    std::ostringstream log;
    const SlabContribution c =
        slab_contribution(settings, slab, scale, fixture_sigma0(), buffer, log);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(sum_over(buffer, c), 0.0);
    const std::string text = log.str();
    const std::string warning = " Warning : sigma0 = 0 in EMG function\n";
    std::size_t warnings = 0;
    for (std::size_t pos = text.find(warning); pos != std::string::npos;
         pos = text.find(warning, pos + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 2u * static_cast<std::size_t>(c.last_channel - c.first_channel + 1));
}

TEST(SlabContribution, InputsThatCannotGiveAYieldStopTheRun) {
    const Boundaries scale = kev_per_channel_scale();
    Buffer buffer{};
    std::ostringstream log;
    SlabPeakInputs negative_asymmetry = reference_slab(400.0e3);
    negative_asymmetry.asymmetry_factor = -1.0;
    EXPECT_THROW(slab_contribution(rbs_settings(5.0), negative_asymmetry, scale, fixture_sigma0(),
                                   buffer, log),
                 EngineStop);
    PeakSynthesisSettings beyond_grazing = rbs_settings(5.0);
    beyond_grazing.incident_angle_rad = 95.0 * std::numbers::pi / 180.0;
    EXPECT_THROW(slab_contribution(beyond_grazing, reference_slab(400.0e3), scale, fixture_sigma0(),
                                   buffer, log),
                 EngineStop);
}

TEST(SlabProgressLine, FirstThreeSlabsAreFormattedThenDotsThenNothing) {
    const struct {
        int slab;
        double z2, mass, abundance, energy_ev;
        const char* expected;
    } cases[] = {
        {1, 14.0, 27.977, 0.9223, 95123.4, " 14   27.977    0.9223    1        95.123\n"},
        {3, 8.0, 15.995, 0.99757, 1234567.0, "  8   15.995    0.9976    3      1234.567\n"},
        {2, 79.0, 123456.7, 1.0, 50.0e3, " 79 ********    1.0000    2        50.000\n"},
        {4, 14.0, 27.977, 0.9223, 95123.4, "   ....................\n"},
        {5, 14.0, 27.977, 0.9223, 95123.4, ""},
        {40, 14.0, 27.977, 0.9223, 95123.4, ""},
    };
    for (const auto& c : cases) {
        std::ostringstream log;
        print_slab_progress_line(log, c.slab, c.z2, c.mass, c.abundance, c.energy_ev);
        EXPECT_EQ(log.str(), c.expected) << c.slab;
    }
}

}  // namespace
}  // namespace sintrel
