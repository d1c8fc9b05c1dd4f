#pragma once

#include <string>

namespace sintrel {

// The fixed-column lines of the spectrum files. A channel-axis line is
// "1X, I5, 1X, Fw.3" (channel number, yield); an energy-axis line is
// "1X, 1X, Fw.6, 1X, Fw.6" (mid energy of the channel in keV, yield). The
// width w depends on the kind of file and on the line's form: yields above
// kWideFormYieldThreshold are written in the wide form where the kind has
// one. A value too wide even for that field gets a field just wide enough
// (never asterisks), so every line keeps two readable numbers.

enum class SpectrumFileKind {
    Element,       // ".tspc", ".teng"
    Layer,         // ".spc", ".eng"
    IsotopeLayer,  // ".ispc", ".ieng" (narrow form only)
    Total,         // "meis.spc", "meis.eng", "meis.spup", "meis.epup"
};

enum class LineForm { Narrow, Wide };

// Yields up to this value (inclusive) are written in the narrow form.
inline constexpr double kWideFormYieldThreshold = 500000.0;

// The form of the line pair (channel and energy axis) of one channel, chosen
// on the yield the line is decided by.
LineForm line_form_for_yield(SpectrumFileKind kind, double yield);

// Throw std::domain_error when a value is NaN or infinite: no result file may
// hold such a value.
std::string channel_axis_line(SpectrumFileKind kind, LineForm form, long long channel_number,
                              double yield);
std::string energy_axis_line(SpectrumFileKind kind, LineForm form, double energy_keV, double yield);

// The same lines appended to `line`, for writers that reuse one buffer.
void append_channel_axis_line(std::string& line, SpectrumFileKind kind, LineForm form,
                              long long channel_number, double yield);
void append_energy_axis_line(std::string& line, SpectrumFileKind kind, LineForm form,
                             double energy_keV, double yield);

}  // namespace sintrel
