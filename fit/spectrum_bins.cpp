#include "fit/spectrum_bins.h"

#include <algorithm>
#include <cmath>

#include "engine/energy_scale.h"
#include "engine/units_and_constants.h"

namespace korvane::fit {
namespace {

using sintrel::kEvPerKev;

// The density at a channel edge: the mean of the densities on its two sides,
// or the channel's own at the end of the scale.
double EdgeDensity(double own, bool has_neighbour, double neighbour) {
    return has_neighbour ? 0.5 * (own + neighbour) : own;
}

// The counts of a channel between the shares t0 < t1 of its width. Within
// the channel the cumulative counts are the cubic (Hermite) curve from 0 to
// the channel's counts whose slopes at the edges are the edge densities
// (per unit share), so that the counts of a bin are a smooth function of
// where its edges lie while a whole channel keeps exactly its counts.
double ChannelShare(double channel_counts, double low_slope, double high_slope, double t0,
                    double t1) {
    auto cumulative = [&](double t) {
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (t3 - 2.0 * t2 + t) * low_slope + (3.0 * t2 - 2.0 * t3) * channel_counts +
               (t3 - t2) * high_slope;
    };
    return cumulative(t1) - cumulative(t0);
}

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
    const double low_eV = bin.low_keV * kEvPerKev;
    const double high_eV = bin.high_keV * kEvPerKev;
    const std::span<const double> scale = boundaries_eV.first(channel_counts.size() + 1);
    const int last = static_cast<int>(channel_counts.size()) - 1;
    const bool rising = scale.back() >= scale.front();
    const int a = sintrel::channel_of_energy(scale, low_eV);
    const int b = sintrel::channel_of_energy(scale, high_eV);
    const int first_channel = std::min(a, b);
    const int last_channel = std::min(std::max(a, b), last);

    // Counts per eV of channel c; 0 outside the scale or for a channel of no
    // width.
    auto density = [&](int c) {
        if (c < 0 || c > last) return 0.0;
        const double width = std::fabs(scale[c + 1] - scale[c]);
        return width > 0.0 ? channel_counts[c] / width : 0.0;
    };
    double counts = 0.0;
    for (int c = first_channel; c <= last_channel; ++c) {
        const double e1 = std::min(scale[c], scale[c + 1]);
        const double e2 = std::max(scale[c], scale[c + 1]);
        const double width = e2 - e1;
        if (!(width > 0.0)) continue;
        const double from = std::max(low_eV, e1);
        const double to = std::min(high_eV, e2);
        if (!(to > from)) continue;
        const int below = rising ? c - 1 : c + 1;
        const int above = rising ? c + 1 : c - 1;
        const double own = density(c);
        const double low_edge_density =
            EdgeDensity(own, below >= 0 && below <= last, density(below));
        const double high_edge_density =
            EdgeDensity(own, above >= 0 && above <= last, density(above));
        counts += ChannelShare(channel_counts[c], low_edge_density * width,
                               high_edge_density * width, (from - e1) / width, (to - e1) / width);
    }
    return counts;
}

}  // namespace korvane::fit
