#include "engine/total_files.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/result_file_stream.h"
#include "engine/result_files.h"
#include "engine/result_line_format.h"
#include "engine/run_options.h"

namespace sintrel {

namespace {

constexpr char kTotalChannelsFile[] = "meis.spc";
constexpr char kTotalEnergiesFile[] = "meis.eng";
constexpr char kPileupChannelsFile[] = "meis.spup";
constexpr char kPileupEnergiesFile[] = "meis.epup";

struct TotalFileStreams {
    std::ostream& total_channels;
    std::ostream& total_energies;
    std::ostream& pileup_channels;
    std::ostream& pileup_energies;
};

double require_finite(double value, std::string_view what, int channel) {
    if (!std::isfinite(value)) {
        throw std::domain_error("total spectrum: the " + std::string(what) + " of channel " +
                                std::to_string(channel) + " is not a finite number");
    }
    return value;
}

void write_channel_pair(std::ostream& channels, std::ostream& energies, const SpectrumAxes& axes,
                        LineForm form, int channel, double yield) {
    const long long channel_number =
        static_cast<long long>(channel) * channel_number_step(axes.mode);
    channels << channel_axis_line(SpectrumFileKind::Total, form, channel_number, yield) << "\n";
    energies << energy_axis_line(SpectrumFileKind::Total, form,
                                 spectrum_channel_energy_keV(axes, channel), yield)
             << "\n";
}

void write_direct_total(const SpectrumStore& spectra, const SpectrumAxes& axes, ChannelRange range,
                        const TotalFileStreams& out) {
    for (int channel = range.first; channel <= range.last; ++channel) {
        const double total = require_finite(spectra.total[channel], "total yield", channel);
        write_channel_pair(out.total_channels, out.total_energies, axes,
                           line_form_for_yield(SpectrumFileKind::Total, total), channel, total);
    }
}

void write_piled_up_total(SpectrumStore& spectra, const SpectrumAxes& axes, ChannelRange range,
                          double pileup_fraction, const TotalFileStreams& out) {
    const std::size_t piled_channels = 2 * static_cast<std::size_t>(range.last) + 1;
    apply_pileup(spectra.total.reached_values(), range.first, range.last, pileup_fraction,
                 spectra.pileup_removed.first(piled_channels),
                 spectra.pileup_added.first(piled_channels));
    const int last_direct_channel = axes.last_channel();
    const int last_piled_channel = 2 * range.last;
    for (int channel = range.first; channel <= last_piled_channel; ++channel) {
        // The element spectra end at the mode's last channel: beyond it only
        // pile-up pulses arrive.
        const double direct = channel <= last_direct_channel ? spectra.total[channel] : 0.0;
        const double added = spectra.pileup_added[channel];
        const double corrected = direct - spectra.pileup_removed[channel] + added;
        require_finite(corrected, "pile-up corrected yield", channel);
        require_finite(added, "pile-up yield", channel);
        const LineForm form = line_form_for_yield(SpectrumFileKind::Total, direct);
        write_channel_pair(out.total_channels, out.total_energies, axes, form, channel, corrected);
        write_channel_pair(out.pileup_channels, out.pileup_energies, axes, form, channel, added);
    }
}

}  // namespace

void sum_total_spectrum(EngineState& state) {
    SpectrumStore& spectra = state.spectra;
    const double sign = spectrum_sign(spectrum_axes(state).mode);
    // Beyond the channels any element spectrum reached, every sum is 0.
    std::size_t channels = 0;
    for (const Spectrum& element : spectra.element)
        channels = std::max(channels, element.reached());
    spectra.total.clear();
    const auto total = spectra.total.first(channels);
    for (std::size_t channel = 0; channel < channels; ++channel) {
        double accumulated = 0.0;
        for (const Spectrum& element : spectra.element) accumulated += element[channel];
        total[channel] = accumulated * sign;
    }
}

void write_total_files(EngineState& state, const std::filesystem::path& result_folder) {
    sum_total_spectrum(state);
    const SpectrumAxes axes = spectrum_axes(state);

    ResultFileStream total_channels(result_folder / kTotalChannelsFile);
    ResultFileStream total_energies(result_folder / kTotalEnergiesFile);
    ResultFileStream pileup_channels(result_folder / kPileupChannelsFile);
    ResultFileStream pileup_energies(result_folder / kPileupEnergiesFile);
    const TotalFileStreams out{total_channels.stream(), total_energies.stream(),
                               pileup_channels.stream(), pileup_energies.stream()};

    const auto range =
        nonempty_channel_range(state.spectra.total.reached_values(), axes.last_channel());
    if (range) {
        if (state.options.pileup) {
            write_piled_up_total(state.spectra, axes, *range, state.detector.pileup_fraction, out);
        } else {
            write_direct_total(state.spectra, axes, *range, out);
        }
    }

    total_channels.close();
    total_energies.close();
    pileup_channels.close();
    pileup_energies.close();
}

}  // namespace sintrel
