#include "fit/spectrum_bins.h"

#include <algorithm>

#include "engine/energy_scale.h"

namespace korvane::fit {
namespace {

constexpr double kEvPerKeV = 1000.0;

}  // namespace

std::vector<EnergyBin> ChannelBins(std::span<const double> channels, double gain_keV_per_channel,
                                   double offset_channel) {
    std::vector<EnergyBin> bins;
    bins.reserve(channels.size());
    for (const double channel : channels) {
        const double upper = (channel - offset_channel) * gain_keV_per_channel;
        bins.push_back({upper - gain_keV_per_channel, upper});
    }
    return bins;
}

std::vector<EnergyBin> EnergyBins(std::span<const double> energies_keV) {
    std::vector<EnergyBin> bins(energies_keV.size());
    const std::size_t count = energies_keV.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double middle = energies_keV[i];
        const double below = i > 0 ? 0.5 * (middle - energies_keV[i - 1])
                                   : (count > 1 ? 0.5 * (energies_keV[1] - middle) : 0.0);
        const double above = i + 1 < count ? 0.5 * (energies_keV[i + 1] - middle) : below;
        bins[i] = {middle - below, middle + above};
    }
    return bins;
}

double HistogramCounts(std::span<const double> boundaries_eV,
                       std::span<const double> channel_counts, const EnergyBin& bin) {
    if (channel_counts.empty() || !(bin.high_keV > bin.low_keV)) return 0.0;
    const double low_eV = bin.low_keV * kEvPerKeV;
    const double high_eV = bin.high_keV * kEvPerKeV;
    const std::span<const double> scale = boundaries_eV.first(channel_counts.size() + 1);
    const int a = sintrel::channel_of_energy(scale, low_eV);
    const int b = sintrel::channel_of_energy(scale, high_eV);
    const int last = static_cast<int>(channel_counts.size()) - 1;
    const int first_channel = std::min(a, b);
    const int last_channel = std::min(std::max(a, b), last);
    double counts = 0.0;
    for (int c = first_channel; c <= last_channel; ++c) {
        const double e1 = std::min(scale[c], scale[c + 1]);
        const double e2 = std::max(scale[c], scale[c + 1]);
        if (!(e2 > e1)) continue;
        const double overlap = std::min(high_eV, e2) - std::max(low_eV, e1);
        if (overlap > 0.0) counts += channel_counts[c] * overlap / (e2 - e1);
    }
    return counts;
}

}  // namespace korvane::fit
