#pragma once

#include <span>
#include <vector>

// Where the points of a measured spectrum lie on the energy axis, and the
// counts a simulated channel histogram puts into them.
namespace korvane::fit {

// A point's energy interval, keV.
struct EnergyBin {
    double low_keV = 0.0;
    double high_keV = 0.0;
};

// Channel numbers with a linear calibration: channel N holds the counts
// between (N - 1 - offset) and (N - offset) x gain, the convention under
// which the desktop program places a channel spectrum (a channel number is
// the upper edge of its channel).
std::vector<EnergyBin> ChannelBins(std::span<const double> channels, double gain_keV_per_channel,
                                   double offset_channel);

// Energies taken as the middles of their bins: a bin reaches halfway to each
// neighbour, and the first and last as far outwards as inwards. The
// energies must rise; a single point gets no width (and no counts).
std::vector<EnergyBin> EnergyBins(std::span<const double> energies_keV);

// The counts of a simulated channel histogram in [low, high] keV. Every
// whole channel in the interval gives its counts; a part of a channel gives
// the part of its counts that a smooth density through the histogram puts
// there (the density at each channel edge is the mean of the two channels'
// densities, and the cumulative counts run as a cubic between the edges).
// So the counts of a bin change smoothly as its edges move, which a fitted
// calibration needs: with counts spread evenly the model would have a kink
// at every whole-channel shift. `boundaries_eV` holds
// the channel boundaries (one more than channels, rising or falling), and
// `channel_counts` the counts of each channel.
double HistogramCounts(std::span<const double> boundaries_eV,
                       std::span<const double> channel_counts, const EnergyBin& bin);

}  // namespace korvane::fit
