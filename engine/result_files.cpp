#include "engine/result_files.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/element_file_stem.h"
#include "engine/run_options.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kResultFolderName[] = "spc";
constexpr int kCaicissChannelNumberStep = 10;

double written_yield(double accumulated, double sign) {
    return accumulated * sign;
}

}  // namespace

std::filesystem::path result_folder_path(const RunContext& context) {
    return context.working_folder / kResultFolderName;
}

double spectrum_sign(SpectrometerMode mode) {
    switch (mode) {
        case SpectrometerMode::Rbs:
        case SpectrometerMode::Meis:
            return -1.0;
        case SpectrometerMode::Soris:
        case SpectrometerMode::Caiciss:
            return 1.0;
    }
    throw std::logic_error("spectrum_sign: unknown spectrometer mode");
}

int channel_number_step(SpectrometerMode mode) {
    return mode == SpectrometerMode::Caiciss ? kCaicissChannelNumberStep : 1;
}

std::optional<ChannelRange> nonempty_channel_range(std::span<const double> values,
                                                   int last_channel) {
    const int last_index = std::min(last_channel, static_cast<int>(values.size()) - 1);
    std::optional<ChannelRange> range;
    for (int channel = 0; channel <= last_index; ++channel) {
        if (values[channel] == 0.0) continue;
        if (!range) range = ChannelRange{channel, channel};
        range->last = channel;
    }
    return range;
}

SpectrumAxes spectrum_axes(const RunResult& result) {
    return SpectrumAxes{result.mode, std::span<const double, kChannelBoundaryCount>(
                                         result.boundary_energy_eV.data(), kChannelBoundaryCount)};
}

SpectrumAxes spectrum_axes(const EngineState& state) {
    return SpectrumAxes{state.options.mode, state.energy_scale.boundary_energy_eV};
}

double spectrum_channel_energy_keV(const SpectrumAxes& axes, int channel) {
    const int last = axes.last_channel();
    if (channel <= last) return channel_mid_energy_kev(axes.boundaries_eV, channel);
    const double last_width_eV = axes.boundaries_eV[last + 1] - axes.boundaries_eV[last];
    const double channels_past_last_boundary = (channel - last) - 0.5;
    return (axes.boundaries_eV[last + 1] + channels_past_last_boundary * last_width_eV) * kKevPerEv;
}

void write_spectrum_lines(const ChannelSpectrum& accumulated, const SpectrumAxes& axes,
                          SpectrumFileKind kind, std::string_view spectrum_name,
                          std::ostream& channel_axis, std::ostream& energy_axis) {
    if (accumulated.empty()) return;
    const double sign = spectrum_sign(axes.mode);
    const int step = channel_number_step(axes.mode);
    // One buffer per file for all lines: no allocation per line.
    std::string channel_line;
    std::string energy_line;
    for (int channel = accumulated.first_channel; channel <= accumulated.last_channel();
         ++channel) {
        const double yield = written_yield(accumulated.at(channel), sign);
        if (!std::isfinite(yield)) {
            throw std::domain_error(std::string(spectrum_name) + ": the yield of channel " +
                                    std::to_string(channel) + " is not a finite number");
        }
        const LineForm form = line_form_for_yield(kind, yield);
        channel_line.clear();
        append_channel_axis_line(channel_line, kind, form, static_cast<long long>(channel) * step,
                                 yield);
        channel_line.push_back('\n');
        channel_axis.write(channel_line.data(), static_cast<std::streamsize>(channel_line.size()));
        energy_line.clear();
        append_energy_axis_line(energy_line, kind, form, spectrum_channel_energy_keV(axes, channel),
                                yield);
        energy_line.push_back('\n');
        energy_axis.write(energy_line.data(), static_cast<std::streamsize>(energy_line.size()));
    }
}

void write_spectrum_lines(std::span<const double> accumulated, const SpectrumAxes& axes,
                          SpectrumFileKind kind, std::string_view spectrum_name,
                          std::ostream& channel_axis, std::ostream& energy_axis) {
    write_spectrum_lines(nonempty_part(accumulated, axes.last_channel()), axes, kind, spectrum_name,
                         channel_axis, energy_axis);
}

void write_isotope_block(const ChannelSpectrum& block, const SpectrumAxes& axes,
                         std::ostream& isotope_channels, std::ostream& isotope_energies) {
    write_spectrum_lines(block, axes, SpectrumFileKind::IsotopeLayer, "isotope-layer spectrum",
                         isotope_channels, isotope_energies);
    isotope_channels << "\n";
    isotope_energies << "\n";
}

ColumnResultFiles::ColumnResultFiles(const std::filesystem::path& result_folder,
                                     const std::string& file_stem)
    : stem(file_stem),
      layer_channels(result_folder / (file_stem + ".spc")),
      layer_energies(result_folder / (file_stem + ".eng")),
      element_channels(result_folder / (file_stem + ".tspc")),
      element_energies(result_folder / (file_stem + ".teng")),
      isotope_channels(result_folder / (file_stem + ".ispc")),
      isotope_energies(result_folder / (file_stem + ".ieng")) {}

void ColumnResultFiles::close() {
    layer_channels.close();
    layer_energies.close();
    element_channels.close();
    element_energies.close();
    isotope_channels.close();
    isotope_energies.close();
}

void clear_layer_spectra(SpectrumStore& spectra) {
    for (int layer = 0; layer < kMaxLayerSpectra; ++layer) spectra.layer[layer].clear();
}

void clear_layer_spectra(SpectrumStore& spectra, int layer_count) {
    const int layers = std::clamp(layer_count, 0, kMaxLayerSpectra);
    for (int layer = 0; layer < layers; ++layer) spectra.layer[layer].clear();
}

void collect_column_spectra(EngineState& state, int column_index, ColumnSpectra& column) {
    const int last_channel = last_channel_of_mode(state.options.mode);
    column.column_index = column_index;
    column.file_stem = element_file_stem(state.columns, column_index);
    column.z = state.columns[column_index].z;
    column.element =
        nonempty_part(state.spectra.element.at(column_index).reached_values(), last_channel);
    column.layers.clear();
    if (state.options.layer_by_layer) {
        const int layers = std::min(state.slabs.layer_count, kMaxLayerSpectra);
        for (int layer = 0; layer < layers; ++layer) {
            column.layers.push_back(
                nonempty_part(state.spectra.layer[layer].reached_values(), last_channel));
        }
    }
    // The slab pass adds only into the spectra of the first 50 layers.
    clear_layer_spectra(state.spectra, state.slabs.layer_count);
}

void write_column_files(const ColumnSpectra& column, const SpectrumAxes& axes,
                        const std::filesystem::path& result_folder) {
    ColumnResultFiles files(result_folder, column.file_stem);
    for (const ChannelSpectrum& block : column.isotope_blocks) {
        write_isotope_block(block, axes, files.isotope_channels.stream(),
                            files.isotope_energies.stream());
    }
    write_spectrum_lines(column.element, axes, SpectrumFileKind::Element,
                         "element spectrum " + column.file_stem, files.element_channels.stream(),
                         files.element_energies.stream());
    for (std::size_t layer = 0; layer < column.layers.size(); ++layer) {
        write_spectrum_lines(column.layers[layer], axes, SpectrumFileKind::Layer,
                             "layer " + std::to_string(layer + 1) + " spectrum " + column.file_stem,
                             files.layer_channels.stream(), files.layer_energies.stream());
        files.layer_channels.stream() << "\n";
        files.layer_energies.stream() << "\n";
    }
    files.close();
}

}  // namespace sintrel
