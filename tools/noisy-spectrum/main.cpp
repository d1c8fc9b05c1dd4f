// noisy-spectrum: writes a measured-looking channel spectrum from a simulated
// energy spectrum of the engine.
//
// usage: noisy-spectrum SIMULATED.eng OUTPUT KEV_PER_CHANNEL OFFSET_CHANNEL CHANNELS SEED TITLE
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/noisy-spectrum/noisy_spectrum.h"

namespace {

constexpr int kArgumentCount = 8;

}  // namespace

int main(int argc, char** argv) {
    if (argc != kArgumentCount) {
        std::cerr << "usage: noisy-spectrum SIMULATED.eng OUTPUT KEV_PER_CHANNEL OFFSET_CHANNEL "
                     "CHANNELS SEED TITLE\n";
        return 2;
    }
    try {
        noisy_spectrum::MeasuredSpectrumSetup setup;
        setup.kev_per_channel = std::stod(argv[3]);
        setup.offset_channel = std::stod(argv[4]);
        setup.channel_count = std::stoi(argv[5]);
        setup.seed = std::stoull(argv[6]);
        setup.title = argv[7];
        const std::string text =
            noisy_spectrum::NoisySpectrumText(noisy_spectrum::ReadEnergySpectrum(argv[1]), setup);
        std::ofstream output(argv[2], std::ios::binary);
        output << text;
        output.close();
        if (!output) {
            std::cerr << "noisy-spectrum: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "noisy-spectrum: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
