#pragma once

// Spectra with known answers for the fit tests: the model's own expected
// counts at chosen parameter values, with Poisson counting noise from a
// fixed seed.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/physics_data.h"
#include "fit/fit_model.h"
#include "fit/spectrum_setup.h"

namespace korvane::fit::testing {

inline const std::filesystem::path kSourceDir = KORVANE_SOURCE_DIR;
inline const std::filesystem::path kFitData = KORVANE_FIT_TEST_DATA;

inline sintrel::DataFileLocator ShippedDataFiles() {
    return sintrel::DataFileLocator({kSourceDir / "data"});
}

// The run of a settings file's own beam and target.
inline SpectrumSetup SetupOf(const std::filesystem::path& settings_file) {
    const SettingsDocument settings = ReadSettingsDocument(settings_file);
    return BuildSpectrumSetup(MainParametersOf(settings), settings, settings_file.parent_path(),
                              settings_file.string());
}

// Channels 1 .. count, or energies first + i step.
inline std::vector<double> Channels(int count) {
    std::vector<double> x;
    for (int channel = 1; channel <= count; ++channel) x.push_back(channel);
    return x;
}
inline std::vector<double> Energies(double first_keV, double step_keV, int count) {
    std::vector<double> x;
    for (int i = 0; i < count; ++i) x.push_back(first_keV + step_keV * i);
    return x;
}

// Every point of x in the fit, with no counts yet.
inline FitSpectrum Unmeasured(SpectrumSetup setup, XAxis axis, std::vector<double> x) {
    FitSpectrum spectrum;
    spectrum.setup = std::move(setup);
    spectrum.data.file = "synthetic";
    spectrum.data.axis = axis;
    spectrum.data.counts.assign(x.size(), 0.0);
    spectrum.data.x = std::move(x);
    for (std::size_t i = 0; i < spectrum.data.x.size(); ++i) spectrum.fit_points.push_back(i);
    return spectrum;
}

// The expected counts of `truth` (every parameter's value, in the order of
// `parameters`) at every point of each spectrum.
inline std::vector<std::vector<double>> ExpectedCounts(const sintrel::PhysicsData& data,
                                                       const std::vector<FitSpectrum>& spectra,
                                                       const std::vector<FitParameter>& parameters,
                                                       const std::vector<double>& truth) {
    const FitModel model(data, spectra, parameters);
    return model.ExpectedEverywhere(truth);
}

// Poisson counts around the expected ones.
inline std::vector<double> PoissonCounts(const std::vector<double>& expected, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::vector<double> counts;
    for (const double mu : expected) {
        if (mu <= 0.0) {
            counts.push_back(0.0);
            continue;
        }
        std::poisson_distribution<long long> poisson(mu);
        counts.push_back(static_cast<double>(poisson(generator)));
    }
    return counts;
}

// The spectra with noisy counts of the truth; every point in the fit unless
// fit_points is narrowed afterwards.
inline std::vector<FitSpectrum> NoisySpectra(std::vector<FitSpectrum> spectra,
                                             const std::vector<std::vector<double>>& expected,
                                             std::uint64_t seed) {
    for (std::size_t s = 0; s < spectra.size(); ++s) {
        spectra[s].data.counts = PoissonCounts(expected[s], seed * 1000 + s);
    }
    return spectra;
}

// The points of a spectrum whose channel or energy lies in [from, to].
inline std::vector<std::size_t> PointsBetween(const FitSpectrum& spectrum, double from, double to) {
    std::vector<std::size_t> points;
    for (std::size_t i = 0; i < spectrum.data.x.size(); ++i) {
        if (spectrum.data.x[i] >= from && spectrum.data.x[i] <= to) points.push_back(i);
    }
    return points;
}

}  // namespace korvane::fit::testing
