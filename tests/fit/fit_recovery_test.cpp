// Fits of spectra with known answers: simulated at chosen values, given
// Poisson noise from fixed seeds, fitted from other start values. The fit
// must find the values within the uncertainties it reports, and over many
// seeds the scatter of its values must match those uncertainties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "engine/simulate.h"
#include "fit/fit_error.h"
#include "fit/fit_job.h"
#include "fit/fit_setup.h"
#include "fit/fitter.h"
#include "synthetic_spectra.h"
#include "tests/engine/engine_test_support.h"

namespace korvane::fit {
namespace {

using testing::Channels;
using testing::Energies;
using testing::ExpectedCounts;
using testing::kFitData;
using testing::kSourceDir;
using testing::NoisySpectra;
using testing::PointsBetween;
using testing::SetupOf;
using testing::ShippedDataFiles;
using testing::Unmeasured;

const std::filesystem::path kRbsSettings = kSourceDir / "examples" / "rbs-au-si.mei";

FitParameter Parameter(const std::string& name, double start, double min, double max,
                       bool free = true) {
    return {ParseParameterName(name), start, min, max, free};
}

// Channels 200 .. 975 of the RBS example: 400 .. 1950 keV, the silicon edge
// and the gold peak.
FitSpectrum RbsSpectrum(SpectrumSetup setup) {
    FitSpectrum spectrum = Unmeasured(std::move(setup), XAxis::Channel, Channels(1024));
    return spectrum;
}

std::vector<FitSpectrum> Narrowed(std::vector<FitSpectrum> spectra, double from, double to) {
    for (FitSpectrum& spectrum : spectra) spectrum.fit_points = PointsBetween(spectrum, from, to);
    return spectra;
}

std::vector<FitParameter> WithStarts(std::vector<FitParameter> parameters,
                                     const std::vector<double>& starts) {
    for (std::size_t p = 0; p < parameters.size(); ++p) parameters[p].start = starts[p];
    return parameters;
}

TEST(FitModel, SimulationsWithoutLayerSpectraGiveTheSameTotalBitForBit) {
    // The fit's simulations leave out the layer-by-layer spectra to save
    // time; the total they fit must be the full run's, bit for bit.
    const sintrel::PhysicsData data(ShippedDataFiles());
    for (const std::filesystem::path& settings :
         {kRbsSettings, kFitData / "meis-hfsio-si.mei",
          kSourceDir / "examples" / "meis-hfsio-graded.mei"}) {
        sintrel::RunInput input = SetupOf(settings).base_input;
        ASSERT_TRUE(input.options.layer_by_layer);
        const sintrel::RunResult full = sintrel::simulate(input, data);
        input.options.layer_by_layer = false;
        const sintrel::RunResult lean = sintrel::simulate(input, data);
        ASSERT_FALSE(full.total.empty());
        EXPECT_EQ(lean.total.first_channel, full.total.first_channel) << settings;
        EXPECT_EQ(lean.total.values, full.total.values) << settings;
        EXPECT_TRUE(lean.columns.front().layers.empty());
    }
}

TEST(FitModel, TheR33FilesOfTheSettingsGoIntoTheFitsSimulations) {
    // The RBS example with made-up tables (not physical data) of twice
    // Rutherford's value at its 170 degrees for each silicon isotope,
    // assigned as the desktop program stores them (paths relative to the
    // settings file): the fit simulates silicon's signal twice as high,
    // gold's as before. The same settings without one of the files are
    // refused, naming it.
    const sintrel::PhysicsData data(ShippedDataFiles());
    sintrel::testing::TempFolder folder;
    std::string text = sintrel::testing::read_file(kRbsSettings);
    text += "CrossSecRow     3\n";
    for (const auto& [mass_number, mass_amu] :
         std::vector<std::pair<int, std::string>>{{28, "27.977"}, {29, "28.976"}, {30, "29.974"}}) {
        const std::string name = "si" + std::to_string(mass_number) + ".r33";
        std::ofstream r33(folder.path() / name);
        r33 << "Reaction: " << mass_number << "Si(4He,4He)" << mass_number << "Si\n"
            << "Masses: " << mass_amu << ", 4.0026, 4.0026, " << mass_amu << "\n"
            << "Zeds: 14, 2, 2, 14\nQvalue: 0, 0, 0, 0, 0\nTheta: 170\nUnits: rr\nData:\n"
            << "1 0 2 0\n2100 0 2 0\nEndData:\n";
        text += "CrossSec        14 " + mass_amu + " " + name + "\n";
    }
    const SettingsDocument settings = SettingsDocument::Parse(text);
    const MainParameters main = MainParametersOf(settings);

    const SpectrumSetup plain = SetupOf(kRbsSettings);
    const SpectrumSetup evaluated = BuildSpectrumSetup(main, settings, folder.path(), "with R33");
    ASSERT_EQ(evaluated.base_input.evaluated_cross_sections.size(), 3u);
    const sintrel::RunResult model = sintrel::simulate(plain.base_input, data);
    const sintrel::RunResult doubled = sintrel::simulate(evaluated.base_input, data);
    EXPECT_EQ(doubled.columns[0].element.values, model.columns[0].element.values);  // gold
    const auto& si = doubled.columns[1].element;
    const auto& si_model = model.columns[1].element;
    ASSERT_EQ(si.values.size(), si_model.values.size());
    for (std::size_t c = 0; c < si.values.size(); ++c) {
        // Twice, within the 1e-5 by which the table's Rutherford value
        // (its rounded masses) differs from the run's.
        EXPECT_NEAR(si.values[c], 2.0 * si_model.values[c], 2e-5 * std::fabs(si_model.values[c]))
            << "channel " << si.first_channel + static_cast<int>(c);
    }

    std::filesystem::remove(folder.path() / "si29.r33");
    try {
        BuildSpectrumSetup(main, settings, folder.path(), "with R33");
        ADD_FAILURE() << "a missing R33 file was not refused";
    } catch (const FitError& error) {
        EXPECT_NE(std::string(error.what()).find("si29.r33"), std::string::npos) << error.what();
    }
}

TEST(FitRecovery, GoldThicknessAndChargeOverTwentySeedsMatchTheirUncertainties) {
    const sintrel::PhysicsData data(ShippedDataFiles());
    const std::vector<FitParameter> truth_parameters{Parameter("layer1.thickness", 100, 10, 400),
                                                     Parameter("charge", 10, 1, 100)};
    const std::vector<double> truth{100.0, 10.0};
    const std::vector<FitSpectrum> clean{RbsSpectrum(SetupOf(kRbsSettings))};
    const auto expected = ExpectedCounts(data, clean, truth_parameters, truth);

    constexpr int kSeeds = 20;
    std::vector<double> thickness;
    std::vector<double> sigma;
    int within_two_sigma = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const FitModel model(data, Narrowed(NoisySpectra(clean, expected, seed), 200, 975),
                             WithStarts(truth_parameters, {80.0, 12.0}));
        const FitResult result = RunFit(model, {});
        ASSERT_TRUE(result.converged) << "seed " << seed << ": " << result.termination;
        ASSERT_TRUE(result.covariance_computed);
        thickness.push_back(result.values[0].value);
        sigma.push_back(result.values[0].uncertainty);
        bool inside = true;
        for (std::size_t p = 0; p < truth.size(); ++p) {
            inside = inside && std::fabs(result.values[p].value - truth[p]) <=
                                   2.0 * result.values[p].uncertainty;
        }
        within_two_sigma += inside ? 1 : 0;
    }
    const double mean = std::accumulate(thickness.begin(), thickness.end(), 0.0) / kSeeds;
    double square_sum = 0.0;
    for (const double t : thickness) square_sum += (t - mean) * (t - mean);
    const double scatter = std::sqrt(square_sum / (kSeeds - 1));
    const double mean_sigma = std::accumulate(sigma.begin(), sigma.end(), 0.0) / kSeeds;
    std::printf(
        "Au thickness over %d seeds: mean %.4f, scatter %.4f, mean sigma %.4f, %d within 2 sigma\n",
        kSeeds, mean, scatter, mean_sigma, within_two_sigma);
    // The reported sigma is honest: the scatter agrees with it within a
    // factor 1.5 (the scatter of 20 values is itself uncertain by ~16 %).
    EXPECT_GT(scatter / mean_sigma, 1.0 / 1.5) << "scatter " << scatter << ", sigma " << mean_sigma;
    EXPECT_LT(scatter / mean_sigma, 1.5) << "scatter " << scatter << ", sigma " << mean_sigma;
    // No bias beyond 3 standard errors of the mean.
    EXPECT_NEAR(mean, truth[0], 3.0 * scatter / std::sqrt(kSeeds));
    // Both parameters within 2 sigma for about 95 % of the seeds (and the
    // seeds are fixed, so this cannot flicker).
    EXPECT_GE(within_two_sigma, 16);
}

TEST(FitRecovery, CalibrationGainAndOffsetFromASpectrumRecordedWithAnotherCalibration) {
    const sintrel::PhysicsData data(ShippedDataFiles());
    // The measured spectrum: simulated by the engine on the true channel
    // scale itself (2.04 keV/channel, offset 3), not rebinned.
    SettingsDocument settings = ReadSettingsDocument(kRbsSettings);
    MainParameters truth_main = MainParametersOf(settings);
    truth_main.Text(MainEdit::KeVPerChannel) = "2.04";
    truth_main.Text(MainEdit::OffsetChannel) = "3";
    const std::vector<FitSpectrum> recorded{RbsSpectrum(BuildSpectrumSetup(
        truth_main, settings, kRbsSettings.parent_path(), kRbsSettings.string()))};
    const std::vector<FitParameter> none_free{Parameter("charge", 10, 1, 100, false)};
    const auto expected = ExpectedCounts(data, recorded, none_free, {10.0});

    // Fitted with the settings' calibration (2 keV/channel, offset 0) as start.
    std::vector<FitSpectrum> measured = Narrowed(NoisySpectra(recorded, expected, 7), 200, 975);
    for (FitSpectrum& spectrum : measured) spectrum.setup = SetupOf(kRbsSettings);
    const FitModel model(
        data, measured,
        {Parameter("calibration.gain", 2.0, 1.8, 2.2),
         Parameter("calibration.offset", 0.0, -20, 20), Parameter("charge", 10, 1, 100)});
    const FitResult result = RunFit(model, {});
    ASSERT_TRUE(result.converged) << result.termination;
    EXPECT_NEAR(result.values[0].value, 2.04, 2.0 * result.values[0].uncertainty);
    EXPECT_NEAR(result.values[1].value, 3.0, 2.0 * result.values[1].uncertainty);
    EXPECT_NEAR(result.values[2].value, 10.0, 2.0 * result.values[2].uncertainty);
    // A peak at channel N stays at energy (N - offset) x gain when gain and
    // offset grow together: the two are strongly correlated.
    EXPECT_GT(result.correlation[0][1], 0.9);
}

TEST(FitRecovery, HafniumFractionOfASilicateLayerInMeis) {
    const sintrel::PhysicsData data(ShippedDataFiles());
    const std::filesystem::path settings = kFitData / "meis-hfsio-si.mei";
    // Hf 0.25 of Hf 0.25 + Si 0.75 + O 2: an atom fraction of 1/12.
    const double true_fraction = 0.25 / 3.0;
    const std::vector<FitParameter> truth_parameters{
        Parameter("layer1.fraction.Hf", true_fraction, 0.0, 0.5), Parameter("charge", 10, 1, 100)};
    const std::vector<FitSpectrum> clean{
        Unmeasured(SetupOf(settings), XAxis::Energy, Energies(70.0, 0.05, 640))};
    const auto expected = ExpectedCounts(data, clean, truth_parameters, {true_fraction, 10.0});

    const FitModel model(data, NoisySpectra(clean, expected, 3),
                         WithStarts(truth_parameters, {0.05, 12.0}));
    const FitResult result = RunFit(model, {});
    ASSERT_TRUE(result.converged) << result.termination;
    EXPECT_NEAR(SettingsValue(model.Spectra()[0], model.Parameters()[0].name), 0.25 / 3.0, 1e-12);
    EXPECT_NEAR(result.values[0].value, true_fraction, 2.0 * result.values[0].uncertainty);
    EXPECT_NEAR(result.values[1].value, 10.0, 2.0 * result.values[1].uncertainty);
    EXPECT_LT(result.values[0].uncertainty, 0.1 * true_fraction);
}

TEST(FitRecovery, TwoAnglesDetermineAThicknessBetterThanEitherAlone) {
    const sintrel::PhysicsData data(ShippedDataFiles());
    SettingsDocument settings = ReadSettingsDocument(kRbsSettings);
    MainParameters at_150 = MainParametersOf(settings);
    at_150.Text(MainEdit::Theta2) = "30";
    at_150.Text(MainEdit::ScatteringAngle) = "150";
    const std::vector<FitSpectrum> both{
        RbsSpectrum(SetupOf(kRbsSettings)),
        RbsSpectrum(BuildSpectrumSetup(at_150, settings, kRbsSettings.parent_path(), "150 deg"))};
    const std::vector<FitParameter> thickness{Parameter("layer1.thickness", 100, 10, 400)};
    const auto expected = ExpectedCounts(data, both, thickness, {100.0});
    const std::vector<FitSpectrum> noisy = Narrowed(NoisySpectra(both, expected, 11), 200, 975);

    auto sigma_of = [&](std::vector<FitSpectrum> spectra) {
        const FitModel model(data, std::move(spectra), WithStarts(thickness, {120.0}));
        const FitResult result = RunFit(model, {});
        EXPECT_TRUE(result.converged) << result.termination;
        EXPECT_NEAR(result.values[0].value, 100.0, 2.0 * result.values[0].uncertainty);
        return result.values[0].uncertainty;
    };
    const double sigma_170 = sigma_of({noisy[0]});
    const double sigma_150 = sigma_of({noisy[1]});
    const double sigma_both = sigma_of(noisy);
    EXPECT_LT(sigma_both, std::min(sigma_170, sigma_150));
    // Independent data: 1 / sigma^2 add up (within the variation of the
    // Fisher information with the fitted values).
    EXPECT_NEAR(1.0 / (sigma_both * sigma_both),
                1.0 / (sigma_170 * sigma_170) + 1.0 / (sigma_150 * sigma_150),
                0.05 / (sigma_both * sigma_both));
}

TEST(FitRecovery, TheBundledMeasuredExampleFitsBackToItsGoldThickness) {
    const sintrel::PhysicsData data(ShippedDataFiles());
    const FitJob job = ReadFitJob(kSourceDir / "examples" / "fit" / "rbs-au-si-measured.json");
    const PreparedFit prepared = PrepareFit(job, data);
    const FitResult result = RunFit(*prepared.model, job.options);
    ASSERT_TRUE(result.converged) << result.termination;
    // The example was made from 100E15 Au atoms/cm2 and 10 uC.
    EXPECT_NEAR(result.values[0].value, 100.0, result.values[0].uncertainty);
    EXPECT_NEAR(result.values[1].value, 10.0, 2.0 * result.values[1].uncertainty);
}

TEST(FitRecovery, AGlobalSearchFindsTheEnergyFromFiveTimesOffWhereTheLocalFitAloneDoesNot) {
    const sintrel::PhysicsData data(ShippedDataFiles());
    FitJob job = ReadFitJob(kSourceDir / "examples" / "fit" / "rbs-au-si-measured.json");
    // The example was made at 2000 keV; the start is 400 keV.
    job.parameters = {{"energy", 400.0, 300.0, 3000.0, true}, {"charge", 10.0, 1.0, 100.0, true}};
    const PreparedFit prepared = PrepareFit(job, data);

    const FitResult local = RunFit(*prepared.model, {});
    EXPECT_GT(std::fabs(local.values[0].value - 2000.0), 100.0) << local.values[0].value;

    FitOptions options;
    options.global_search = GlobalSearch{GlobalAlgorithm::Crs2, 400};
    const FitResult global = RunFit(*prepared.model, options);
    ASSERT_TRUE(global.converged) << global.termination;
    EXPECT_GT(global.global_evaluations, 0u);
    EXPECT_NEAR(global.values[0].value, 2000.0, 2.0 * global.values[0].uncertainty);
    EXPECT_LT(global.deviance, 0.01 * local.deviance);
}

}  // namespace
}  // namespace korvane::fit
