#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/depth_profiles.h"
#include "engine/energy_scale.h"

namespace sintrel {

// The values of a spectrum over the channels that hold counts: channel
// first_channel + i has values[i]; every other channel is 0. Accumulated
// element, layer and isotope-layer spectra keep the sign of the channel
// scale (spectrum_sign turns them into yields); totals hold yields.
struct ChannelSpectrum {
    int first_channel = 0;
    std::vector<double> values;

    bool empty() const { return values.empty(); }
    int last_channel() const { return first_channel + static_cast<int>(values.size()) - 1; }
    double at(int channel) const {
        const int index = channel - first_channel;
        return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : 0.0;
    }
};

// The part of `values` from the first to the last channel in
// 0 .. last_channel that is not 0 (a NaN counts as not 0).
ChannelSpectrum nonempty_part(std::span<const double> values, int last_channel);

// The spectra of one element column.
struct ColumnSpectra {
    int column_index = 0;   // 0-based column of the input
    std::string file_stem;  // "14", "08a", ...
    double z = 0.0;
    ChannelSpectrum element;  // all isotopes, sub-angles, slabs
    // Layer by layer (when asked for): the first 50 input layers, in order.
    std::vector<ChannelSpectrum> layers;
    // Isotope by isotope and layer by layer: one block per input layer that
    // gave counts and one closing block per isotope pass, in the order the
    // passes made them (sub-angle, isotope, depth).
    std::vector<ChannelSpectrum> isotope_blocks;
};

// Everything a simulation computes, in memory.
struct RunResult {
    SpectrometerMode mode = SpectrometerMode::Meis;
    // Lower boundaries of channels 0 .. 8191 and the upper one of 8191, eV.
    std::vector<double> boundary_energy_eV;
    int offset_channel = 0;              // in force (MEIS may place it automatically)
    std::vector<ColumnSpectra> columns;  // the columns the input holds, in column order
    // Sum of the element spectra as yields, over channels 0 .. last channel of the mode.
    ChannelSpectrum total;
    // Pile-up (RBS with the correction on): the counts taken from and added
    // to each channel, over first .. 2 x last channel of the total.
    bool pileup_corrected = false;
    ChannelSpectrum pileup_removed;
    ChannelSpectrum pileup_added;
    // The target as simulated, slab by slab (after diffusion).
    DepthProfiles depth;
    // The run log of the simulation, as the console program prints it.
    std::string log;
};

}  // namespace sintrel
