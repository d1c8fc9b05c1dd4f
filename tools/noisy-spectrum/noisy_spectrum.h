#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// A simulated spectrum turned into what a detector would have counted: every
// channel's expected yield becomes a Poisson-distributed count. Everything
// here is fixed by the seed alone: the generator is the standard's Mersenne
// twister, whose output the C++ standard defines, and the uniform numbers and
// Poisson draws are made here rather than by the library's distributions,
// whose algorithms differ between standard libraries.
namespace noisy_spectrum {

// Poisson draws by multiplying uniforms are exact and fast for small means;
// a larger mean is split into equal parts no larger than this, whose draws
// are added (a sum of Poisson counts is a Poisson count of the summed mean).
inline constexpr double kLargestDirectMean = 30.0;

class CountGenerator {
public:
    explicit CountGenerator(std::uint64_t seed) : engine_(seed) {}

    // A uniform number in (0, 1]: the top 53 bits of one draw.
    double Uniform() {
        constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
        return (static_cast<double>(engine_() >> 11) + 1.0) * kTwoToMinus53;
    }

    // A Poisson-distributed count with the given mean (0 for a mean of 0 or
    // less).
    std::int64_t Poisson(double mean) {
        if (!(mean > 0.0)) return 0;
        const auto parts = static_cast<std::int64_t>(std::ceil(mean / kLargestDirectMean));
        const double part_mean = mean / static_cast<double>(parts);
        std::int64_t count = 0;
        for (std::int64_t part = 0; part < parts; ++part) count += SmallPoisson(part_mean);
        return count;
    }

private:
    // Knuth's method: the number of uniforms whose running product stays
    // above exp(-mean).
    std::int64_t SmallPoisson(double mean) {
        const double limit = std::exp(-mean);
        std::int64_t count = 0;
        double product = Uniform();
        while (product > limit) {
            ++count;
            product *= Uniform();
        }
        return count;
    }

    std::mt19937_64 engine_;
};

struct EnergyYield {
    double energy_keV = 0.0;  // channel middle
    double yield = 0.0;       // expected counts
};

// The leading two numbers of each line of an engine energy spectrum (energy
// of the channel middle in keV, yield); reading stops at the first line that
// does not start with two numbers.
inline std::vector<EnergyYield> ReadEnergySpectrum(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("Cannot open " + path);
    std::vector<EnergyYield> spectrum;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        EnergyYield point;
        if (!(words >> point.energy_keV >> point.yield)) break;
        spectrum.push_back(point);
    }
    return spectrum;
}

// The channel that holds an energy, counted from 1 as a multichannel
// analyser numbers them: channel N spans (N - 1 - offset) to (N - offset)
// times the channel width, so a channel middle E lies in channel
// E / width + offset + 1/2.
inline std::int64_t ChannelOf(double energy_keV, double kev_per_channel, double offset_channel) {
    return std::llround(energy_keV / kev_per_channel + offset_channel + 0.5);
}

struct MeasuredSpectrumSetup {
    std::string title;             // the header line
    int channel_count = 1024;      // channels 1 to channel_count are written
    double kev_per_channel = 2.0;  // keV
    double offset_channel = 0.0;   // channel of zero energy
    std::uint64_t seed = 1;
};

// The measured spectrum as text: the title, then "channel count" for every
// channel from 1 to channel_count, each count a Poisson draw around the
// simulated yield of that channel (a mean of 0 where nothing was simulated).
inline std::string NoisySpectrumText(const std::vector<EnergyYield>& simulated,
                                     const MeasuredSpectrumSetup& setup) {
    std::vector<double> mean(static_cast<std::size_t>(setup.channel_count) + 1, 0.0);
    for (const EnergyYield& point : simulated) {
        const std::int64_t channel =
            ChannelOf(point.energy_keV, setup.kev_per_channel, setup.offset_channel);
        if (channel < 1 || channel > setup.channel_count) continue;
        mean[static_cast<std::size_t>(channel)] += point.yield;
    }
    CountGenerator counts(setup.seed);
    std::string text = setup.title + "\n";
    for (int channel = 1; channel <= setup.channel_count; ++channel) {
        text += std::to_string(channel) + " " +
                std::to_string(counts.Poisson(mean[static_cast<std::size_t>(channel)])) + "\n";
    }
    return text;
}

}  // namespace noisy_spectrum
