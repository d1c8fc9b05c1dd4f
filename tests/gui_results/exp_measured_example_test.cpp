// The bundled measured spectrum (examples/measured): a simulated RBS spectrum
// with counting noise, read as a measurement of channel numbers with the RBS
// example's calibration, lies on the simulation it came from.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gui/model/number_text.h"
#include "gui/model/settings_file.h"
#include "gui/results/exp_copy.h"
#include "gui/results/exp_head_skips.h"
#include "gui/results/exp_read.h"
#include "gui/results/series_loaders.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_results/exp_test_support.h"
#include "tools/noisy-spectrum/noisy_spectrum.h"

namespace korvane {
namespace {

using testing::ScriptedQuestions;
using testing::TempFolder;

const std::filesystem::path kExamples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";
const std::filesystem::path kMeasured = kExamples / "measured" / "rbs-au-si-measured.dat";
const std::filesystem::path kSimulated = kExamples / "measured" / "rbs-au-si-simulated.eng";

// How the measured file was made (examples/README.md).
constexpr std::uint64_t kSeed = 20261213;
constexpr int kChannels = 1024;
const std::string kTitle =
    "Au 100E15/Si, 2 MeV 4He, 170 deg, 10 uC: simulated with Poisson noise (noisy-spectrum, "
    "seed 20261213)";

struct Calibration {
    double kev_per_channel = 0.0;
    double offset_channel = 0.0;
};

// keVChannel and OffsetChannel of the RBS example's settings file.
Calibration ExampleCalibration() {
    const std::optional<SettingsDocument> settings = ReadSettingsFile(kExamples / "rbs-au-si.mei");
    EXPECT_TRUE(settings);
    if (!settings) return {};
    return {ParseReal(settings->Last("keVChannel")->Word(1)),
            ParseReal(settings->Last("OffsetChannel")->Word(1))};
}

// The measured file read as the results window reads it and re-binned into
// its energy copy: bin centre (keV, rounded to 1E-3) -> counts.
std::map<long long, double> MeasuredBins(const Calibration& calibration) {
    TempFolder folder;
    ExpReadSettings settings;
    settings.header_lines = DetectHeadSkips(kMeasured);
    EXPECT_EQ(settings.header_lines, 1);
    settings.channel_mode = ChannelMode::Ask;
    settings.kev_per_channel = calibration.kev_per_channel;
    settings.offset_channel = calibration.offset_channel;
    ScriptedQuestions questions;
    questions.answers = {true};
    const ExpReadResult read = ReadExpData(kMeasured, settings, questions);
    EXPECT_EQ(questions.channel_questions.size(), 1u) << "channel numbers are recognised";
    EXPECT_TRUE(read.channel_numbers);
    EXPECT_EQ(read.points.size(), static_cast<std::size_t>(kChannels));

    const auto copy = folder / "exp_01.eng";
    WriteExpCopy(copy, read.points, read.kept_header_lines, settings.header_lines,
                 calibration.kev_per_channel);
    std::map<long long, double> bins;
    for (const SeriesPoint& bin : ReadExpCopyPoints(copy, 1, 0, {})) {
        bins[std::llround(bin.x * 1000)] = bin.y;
    }
    return bins;
}

// Chi-square per channel of the measured counts against the simulated yield
// moved by `shift` channels, over channels expecting at least 20 counts.
double ChiSquarePerChannel(const std::map<long long, double>& measured, const Series& simulated,
                           double kev_per_channel, int shift) {
    double chi_square = 0.0;
    int channels = 0;
    for (const SeriesPoint& point : simulated.Points()) {
        if (point.y < 20) continue;
        const auto key = std::llround((point.x + shift * kev_per_channel) * 1000);
        const auto found = measured.find(key);
        if (found == measured.end()) continue;
        chi_square += (found->second - point.y) * (found->second - point.y) / point.y;
        ++channels;
    }
    return channels > 0 ? chi_square / channels : 1e9;
}

TEST(MeasuredExample, ReadAsChannelsItLiesOnTheSimulation) {
    const Calibration calibration = ExampleCalibration();
    ASSERT_DOUBLE_EQ(calibration.kev_per_channel, 2.0);
    const std::map<long long, double> measured = MeasuredBins(calibration);
    const Series simulated = LoadEnergySpectrum(kSimulated, {});
    ASSERT_GT(simulated.PointCount(), 100u);

    // Every simulated channel middle is the centre of a bin of the copy.
    double expected_total = 0.0;
    double measured_total = 0.0;
    int high_channels = 0;
    for (const SeriesPoint& point : simulated.Points()) {
        const auto found = measured.find(std::llround(point.x * 1000));
        ASSERT_NE(found, measured.end()) << point.x << " keV has no bin";
        expected_total += point.y;
        measured_total += found->second;
        // Channel by channel within five standard deviations.
        if (point.y >= 20) {
            ++high_channels;
            EXPECT_LT(std::fabs(found->second - point.y), 5 * std::sqrt(point.y))
                << point.x << " keV";
        }
    }
    ASSERT_GT(high_channels, 100);
    // The total within four standard deviations of the simulated total.
    EXPECT_LT(std::fabs(measured_total - expected_total), 4 * std::sqrt(expected_total));

    // Poisson scatter: chi-square per channel near 1 (its standard deviation
    // is sqrt(2 / channels), about 0.1 here), and clearly worse one channel
    // either way, where the steep edges no longer meet.
    const double aligned = ChiSquarePerChannel(measured, simulated, calibration.kev_per_channel, 0);
    EXPECT_NEAR(aligned, 1.0, 0.4);
    for (int shift : {-1, 1}) {
        EXPECT_GT(ChiSquarePerChannel(measured, simulated, calibration.kev_per_channel, shift),
                  3 * aligned)
            << "shift " << shift;
    }

    // Above the gold edge nothing was simulated and nothing was counted.
    const double top_keV = simulated.Points().back().x;
    for (const auto& [centre_meV, counts] : measured) {
        if (centre_meV > std::llround((top_keV + 2 * calibration.kev_per_channel) * 1000)) {
            EXPECT_EQ(counts, 0.0) << centre_meV / 1000.0 << " keV";
        }
    }
}

TEST(MeasuredExample, TheToolWritesTheBundledFileAgainFromItsSeed) {
    const Calibration calibration = ExampleCalibration();
    const noisy_spectrum::MeasuredSpectrumSetup setup{
        .title = kTitle,
        .channel_count = kChannels,
        .kev_per_channel = calibration.kev_per_channel,
        .offset_channel = calibration.offset_channel,
        .seed = kSeed};
    const std::string text = noisy_spectrum::NoisySpectrumText(
        noisy_spectrum::ReadEnergySpectrum(kSimulated.string()), setup);
    EXPECT_EQ(text, testing::ReadFile(kMeasured));
}

TEST(NoisySpectrumTool, PoissonCountsHaveTheirMeanAsMeanAndVariance) {
    noisy_spectrum::CountGenerator generator(7);
    for (double mean : {0.5, 7.0, 45.0, 1200.0}) {
        constexpr int kDraws = 20000;
        double sum = 0.0;
        double sum_of_squares = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const auto count = static_cast<double>(generator.Poisson(mean));
            sum += count;
            sum_of_squares += count * count;
        }
        const double sample_mean = sum / kDraws;
        const double sample_variance = sum_of_squares / kDraws - sample_mean * sample_mean;
        // Standard error of the mean sqrt(mean / N); of the variance about
        // mean sqrt(2 / N) for large means. Five of each.
        EXPECT_NEAR(sample_mean, mean, 5 * std::sqrt(mean / kDraws)) << mean;
        EXPECT_NEAR(sample_variance, mean, 5 * mean * std::sqrt(2.0 / kDraws) + 0.05) << mean;
    }
    EXPECT_EQ(generator.Poisson(0.0), 0);
}

}  // namespace
}  // namespace korvane
