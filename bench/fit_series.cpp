// The fit benchmark: 2 MeV 4He at 170 deg on Au 150 / Ni 400 / SiO2 800
// (formula units) / Si 20000 (1E15 /cm2), 15 keV FWHM, 1 keV/channel,
// 10 uC x 2 msr, Rutherford, Bohr straggling. Twenty Poisson-noise copies of
// the simulated spectrum (seeds 1 .. 20) are fitted for the Au and Ni
// thicknesses, the charge and the calibration's gain and offset, from Au
// 105, Ni 520, charge -20 %, gain +2 %, offset +3 channels, over
// 300 .. 1900 keV.
//
// usage: fit_series SETTINGS_FILE DATA_FOLDER OUTPUT_FOLDER [FREE,PARAMETERS]
//
// With a comma-separated list of parameter names only those are free; the
// others are held at their true values.
//
// Writes each copy as a measured spectrum and a job file into OUTPUT_FOLDER
// (for timing whole korvane-fit processes, bench/run-fit-bench.sh), fits
// each in this process and prints: how many converged, the mean fitted
// thicknesses against the truth in standard errors of the mean, the scatter
// against the reported uncertainty, simulations per second and time per
// iteration.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/physics_data.h"
#include "fit/fit_job.h"
#include "fit/fit_setup.h"
#include "fit/fitter.h"

namespace {

using namespace korvane::fit;

constexpr int kSeeds = 20;
constexpr int kChannels = 2048;
constexpr double kTruth[] = {150.0, 400.0, 10.0, 1.0, 0.0};  // Au, Ni, uC, keV/ch, channels
constexpr const char* kNames[] = {"layer1.thickness", "layer2.thickness", "charge",
                                  "calibration.gain", "calibration.offset"};

std::string JobText(const std::filesystem::path& settings, const std::filesystem::path& data,
                    const std::filesystem::path& output) {
    return R"({
  "settings": ")" +
           settings.string() + R"(",
  "spectra": [{"data": ")" +
           data.string() + R"(", "x": "channel", "header_lines": 0,
               "ranges": [[300, 1900]], "range_unit": "keV"}],
  "parameters": {
    "layer1.thickness": {"start": 105, "min": 10, "max": 600},
    "layer2.thickness": {"start": 520, "min": 10, "max": 1500},
    "charge": {"start": 8, "min": 1, "max": 100},
    "calibration.gain": {"start": 1.02, "min": 0.9, "max": 1.1},
    "calibration.offset": {"start": 3, "min": -30, "max": 30}
  },
  "output": ")" +
           output.string() + R"("
}
)";
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double Scatter(const std::vector<double>& values) {
    const double mean = Mean(values);
    double sum = 0.0;
    for (double v : values) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size() - 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(
            stderr,
            "usage: fit_series SETTINGS_FILE DATA_FOLDER OUTPUT_FOLDER [FREE,PARAMETERS]\n");
        return 2;
    }
    const std::filesystem::path settings_file = std::filesystem::absolute(argv[1]);
    const std::filesystem::path output = std::filesystem::absolute(argv[3]);
    std::filesystem::create_directories(output);
    const sintrel::PhysicsData data(sintrel::DataFileLocator({argv[2]}));

    // The true spectrum: the engine on the settings' own channel scale.
    const korvane::SettingsDocument settings = ReadSettingsDocument(settings_file);
    FitSpectrum truth_spectrum;
    truth_spectrum.setup = BuildSpectrumSetup(MainParametersOf(settings), settings,
                                              settings_file.parent_path(), settings_file.string());
    truth_spectrum.data.axis = XAxis::Channel;
    for (int c = 1; c <= kChannels; ++c) {
        truth_spectrum.data.x.push_back(c);
        truth_spectrum.data.counts.push_back(0.0);
        truth_spectrum.fit_points.push_back(static_cast<std::size_t>(c - 1));
    }
    const FitModel truth_model(data, {truth_spectrum},
                               {{ParseParameterName("charge"), 10.0, 1.0, 100.0, false}});
    const std::vector<double> truth_charge{10.0};
    const std::vector<double> expected = truth_model.ExpectedEverywhere(truth_charge)[0];

    std::vector<std::vector<double>> values(5);
    std::vector<std::vector<double>> sigmas(5);
    int converged = 0;
    int iterations = 0;
    std::size_t simulations = 0;
    double seconds = 0.0;
    // Processor time of this process (all threads): what the fits cost on a
    // machine that others share.
    const std::clock_t cpu_start = std::clock();
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937_64 generator(static_cast<std::uint64_t>(seed));
        const std::filesystem::path data_file =
            output / ("spectrum-" + std::to_string(seed) + ".dat");
        {
            std::ofstream out(data_file);
            for (int c = 1; c <= kChannels; ++c) {
                const double mu = expected[static_cast<std::size_t>(c - 1)];
                long long counts = 0;
                if (mu > 0.0) counts = std::poisson_distribution<long long>(mu)(generator);
                out << c << ' ' << counts << '\n';
            }
        }
        const std::filesystem::path job_file = output / ("job-" + std::to_string(seed) + ".json");
        std::ofstream(job_file) << JobText(settings_file, data_file,
                                           output / ("fit-" + std::to_string(seed)));

        const auto start = std::chrono::steady_clock::now();
        FitJob job = ReadFitJob(job_file);
        if (argc == 5) {
            // Only the named parameters free; the others held at the truth.
            const std::string free_names = std::string(",") + argv[4] + ",";
            for (std::size_t p = 0; p < job.parameters.size(); ++p) {
                ParameterJob& parameter = job.parameters[p];
                parameter.free = free_names.find("," + parameter.name + ",") != std::string::npos;
                if (!parameter.free) parameter.start = kTruth[p];
            }
        }
        const PreparedFit prepared = PrepareFit(job, data);
        const FitResult result = RunFit(*prepared.model, job.options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        converged += result.converged ? 1 : 0;
        iterations += result.iterations;
        simulations += result.simulations;
        for (std::size_t p = 0; p < 5; ++p) {
            values[p].push_back(result.values[p].value);
            sigmas[p].push_back(result.values[p].uncertainty);
        }
    }
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    std::printf("converged: %d of %d\n", converged, kSeeds);
    for (std::size_t p = 0; p < 5; ++p) {
        const double mean = Mean(values[p]);
        const double scatter = Scatter(values[p]);
        const double standard_error = scatter / std::sqrt(static_cast<double>(kSeeds));
        std::printf(
            "%-20s truth %8.4f  mean %10.5f  (%+.2f standard errors)  scatter %.5f  mean sigma "
            "%.5f\n",
            kNames[p], kTruth[p], mean, (mean - kTruth[p]) / standard_error, scatter,
            Mean(sigmas[p]));
    }
    std::printf("processor time: %.3f s per fit (all threads)\n", cpu_seconds / kSeeds);
    std::printf(
        "fits: %.3f s each, %.1f iterations, %.1f simulations; %.0f simulations/s, %.1f ms per "
        "iteration\n",
        seconds / kSeeds, static_cast<double>(iterations) / kSeeds,
        static_cast<double>(simulations) / kSeeds, static_cast<double>(simulations) / seconds,
        1000.0 * seconds / iterations);
    return converged == kSeeds ? 0 : 1;
}
