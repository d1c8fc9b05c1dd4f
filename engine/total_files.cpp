#include "engine/total_files.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/physics/pileup.h"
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

void write_direct_total(const RunResult& result, const SpectrumAxes& axes,
                        const TotalFileStreams& out) {
    const ChannelSpectrum& total = result.total;
    for (int channel = total.first_channel; channel <= total.last_channel(); ++channel) {
        const double yield = require_finite(total.at(channel), "total yield", channel);
        write_channel_pair(out.total_channels, out.total_energies, axes,
                           line_form_for_yield(SpectrumFileKind::Total, yield), channel, yield);
    }
}

void write_piled_up_total(const RunResult& result, const SpectrumAxes& axes,
                          const TotalFileStreams& out) {
    const ChannelSpectrum& total = result.total;
    const int last_direct_channel = axes.last_channel();
    const int last_piled_channel = 2 * total.last_channel();
    for (int channel = total.first_channel; channel <= last_piled_channel; ++channel) {
        // The element spectra end at the mode's last channel: beyond it only
        // pile-up pulses arrive.
        const double direct = channel <= last_direct_channel ? total.at(channel) : 0.0;
        const double added = result.pileup_added.at(channel);
        const double corrected = direct - result.pileup_removed.at(channel) + added;
        require_finite(corrected, "pile-up corrected yield", channel);
        require_finite(added, "pile-up yield", channel);
        const LineForm form = line_form_for_yield(SpectrumFileKind::Total, direct);
        write_channel_pair(out.total_channels, out.total_energies, axes, form, channel, corrected);
        write_channel_pair(out.pileup_channels, out.pileup_energies, axes, form, channel, added);
    }
}

// The part first .. last of a pile-up array.
ChannelSpectrum channel_span(std::span<const double> values, int first, int last) {
    ChannelSpectrum part;
    part.first_channel = first;
    part.values.assign(values.begin() + first, values.begin() + last + 1);
    return part;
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

void collect_totals(EngineState& state, RunResult& result) {
    sum_total_spectrum(state);
    SpectrumStore& spectra = state.spectra;
    const int last_channel = last_channel_of_mode(state.options.mode);
    result.total = nonempty_part(spectra.total.reached_values(), last_channel);
    result.pileup_corrected = state.options.pileup;
    if (!state.options.pileup || result.total.empty()) return;
    const int first = result.total.first_channel;
    const int last = result.total.last_channel();
    const std::size_t piled_channels = 2 * static_cast<std::size_t>(last) + 1;
    apply_pileup(spectra.total.reached_values(), first, last, state.detector.pileup_fraction,
                 spectra.pileup_removed.first(piled_channels),
                 spectra.pileup_added.first(piled_channels));
    result.pileup_removed = channel_span(spectra.pileup_removed.reached_values(), first, 2 * last);
    result.pileup_added = channel_span(spectra.pileup_added.reached_values(), first, 2 * last);
}

void write_total_files(const RunResult& result, const std::filesystem::path& result_folder) {
    const SpectrumAxes axes = spectrum_axes(result);

    ResultFileStream total_channels(result_folder / kTotalChannelsFile);
    ResultFileStream total_energies(result_folder / kTotalEnergiesFile);
    ResultFileStream pileup_channels(result_folder / kPileupChannelsFile);
    ResultFileStream pileup_energies(result_folder / kPileupEnergiesFile);
    const TotalFileStreams out{total_channels.stream(), total_energies.stream(),
                               pileup_channels.stream(), pileup_energies.stream()};

    if (!result.total.empty()) {
        if (result.pileup_corrected) {
            write_piled_up_total(result, axes, out);
        } else {
            write_direct_total(result, axes, out);
        }
    }

    total_channels.close();
    total_energies.close();
    pileup_channels.close();
    pileup_energies.close();
}

}  // namespace sintrel
