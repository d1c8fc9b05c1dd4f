#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "engine/energy_scale.h"
#include "engine/engine_state.h"
#include "engine/result_file_stream.h"
#include "engine/result_line_format.h"
#include "engine/run_context.h"
#include "engine/run_result.h"

namespace sintrel {

// The folder every spectrum and depth file of a run goes into: "spc" in the
// working folder.
std::filesystem::path result_folder_path(const RunContext& context);

// The accumulated spectra carry the sign of the channel-boundary difference
// E[c] - E[c+1]: negative on the rising RBS and MEIS scales, positive on the
// falling SORIS and CAICISS scales. Multiplying by this sign gives the
// non-negative yields that are written.
double spectrum_sign(SpectrometerMode mode);

// Channel numbers are written as c x step: 10 in CAICISS mode, else 1.
int channel_number_step(SpectrometerMode mode);

struct ChannelRange {
    int first = 0;
    int last = 0;
};

// The first and last channel in 0 .. last_channel whose value is not 0 (a
// NaN counts as not 0, so it reaches the writers and is refused there); empty
// when there is none. Reads no further than values.size() - 1.
std::optional<ChannelRange> nonempty_channel_range(std::span<const double> values,
                                                   int last_channel);

// The mode and the channel scale that the spectrum lines of a run refer to.
struct SpectrumAxes {
    SpectrometerMode mode = SpectrometerMode::Meis;
    std::span<const double, kChannelBoundaryCount> boundaries_eV;

    int last_channel() const { return last_channel_of_mode(mode); }
};

// The run's axes.
SpectrumAxes spectrum_axes(const EngineState& state);
SpectrumAxes spectrum_axes(const RunResult& result);

// Mid energy (keV) of channel c. Channels past the mode's last channel L
// (reached only by the pile-up range, up to 2 L) continue the scale with the
// width of channel L, which is the linear scale's own rule.
double spectrum_channel_energy_keV(const SpectrumAxes& axes, int channel);

// Writes one spectrum of accumulated values over its non-empty range in
// 0 .. L: a channel-axis line and an energy-axis line per channel, zeros
// inside the range included, each pair in the form its written yield asks
// for. An empty spectrum writes nothing. Throws std::domain_error, naming
// spectrum_name, when a yield in the range is not finite.
void write_spectrum_lines(std::span<const double> accumulated, const SpectrumAxes& axes,
                          SpectrumFileKind kind, std::string_view spectrum_name,
                          std::ostream& channel_axis, std::ostream& energy_axis);
// The same for a spectrum kept over its non-empty channels.
void write_spectrum_lines(const ChannelSpectrum& accumulated, const SpectrumAxes& axes,
                          SpectrumFileKind kind, std::string_view spectrum_name,
                          std::ostream& channel_axis, std::ostream& energy_axis);

// One block of the isotope-layer files: the buffer's lines as above
// (".ispc" narrow form only) and then one empty line in each file.
void write_isotope_block(const ChannelSpectrum& block, const SpectrumAxes& axes,
                         std::ostream& isotope_channels, std::ostream& isotope_energies);

// The six spectrum files of an element column, open while the column is
// calculated: created (or rewritten) in result_folder under the column's
// stem when constructed; close() checks that everything reached the files.
struct ColumnResultFiles {
    ColumnResultFiles(const std::filesystem::path& result_folder, const std::string& stem);

    void close();

    std::string stem;
    ResultFileStream layer_channels;    // stem + ".spc"
    ResultFileStream layer_energies;    // stem + ".eng"
    ResultFileStream element_channels;  // stem + ".tspc"
    ResultFileStream element_energies;  // stem + ".teng"
    ResultFileStream isotope_channels;  // stem + ".ispc"
    ResultFileStream isotope_energies;  // stem + ".ieng"
};

// The spectra of column column_index that the passes left in the run state:
// its element spectrum and, in layer-by-layer mode, one spectrum per input
// layer among the first 50; the layer spectra are cleared for the next
// column. The isotope-layer blocks are kept by the slab pass itself.
void collect_column_spectra(EngineState& state, int column_index, ColumnSpectra& column);

// Writes the six files of a column into result_folder under its stem:
// ".ispc"/".ieng" one block per isotope-layer block, ".tspc"/".teng" the
// element spectrum, ".spc"/".eng" one block per layer (each block ended by
// an empty line, also when the layer has no counts, so block k is always
// layer k). Throws std::runtime_error naming the file when one cannot be
// written.
void write_column_files(const ColumnSpectra& column, const SpectrumAxes& axes,
                        const std::filesystem::path& result_folder);

void clear_layer_spectra(SpectrumStore& spectra);
// The same for the spectra of the first layer_count layers (at most 50), the
// only ones a run with that many layers fills.
void clear_layer_spectra(SpectrumStore& spectra, int layer_count);

}  // namespace sintrel
