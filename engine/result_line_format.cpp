#include "engine/result_line_format.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "engine/fortran_format.h"

namespace sintrel {

namespace {

constexpr int kChannelNumberWidth = 5;
constexpr int kYieldDecimalsOnChannelAxis = 3;
constexpr int kDecimalsOnEnergyAxis = 6;

// Field widths of one kind of file: yield on the channel axis, and energy
// and yield on the energy axis, for the narrow and the wide form.
struct FieldWidths {
    int channel_axis_yield;
    int energy_axis_value;
};

struct KindWidths {
    FieldWidths narrow;
    FieldWidths wide;
    bool has_wide_form;
};

KindWidths widths_of(SpectrumFileKind kind) {
    switch (kind) {
        case SpectrumFileKind::Element:
            return {{13, 13}, {18, 18}, true};
        case SpectrumFileKind::Layer:
            return {{13, 13}, {20, 20}, true};
        case SpectrumFileKind::IsotopeLayer:
            return {{10, 13}, {10, 13}, false};
        case SpectrumFileKind::Total:
            return {{12, 13}, {17, 18}, true};
    }
    throw std::logic_error("unknown spectrum file kind");
}

FieldWidths field_widths(SpectrumFileKind kind, LineForm form) {
    const KindWidths widths = widths_of(kind);
    return form == LineForm::Wide && widths.has_wide_form ? widths.wide : widths.narrow;
}

void require_finite(double value, std::string_view what) {
    if (!std::isfinite(value)) {
        throw std::domain_error("spectrum line: the " + std::string(what) +
                                " is not a finite number");
    }
}

}  // namespace

LineForm line_form_for_yield(SpectrumFileKind kind, double yield) {
    if (!widths_of(kind).has_wide_form) return LineForm::Narrow;
    return yield > kWideFormYieldThreshold ? LineForm::Wide : LineForm::Narrow;
}

void append_channel_axis_line(std::string& line, SpectrumFileKind kind, LineForm form,
                              long long channel_number, double yield) {
    if (!std::isfinite(yield)) {
        require_finite(yield, "yield of channel " + std::to_string(channel_number));
    }
    const FieldWidths widths = field_widths(kind, form);
    line.push_back(' ');
    append_integer_field(line, channel_number, kChannelNumberWidth);
    line.push_back(' ');
    append_fixed_field(line, yield, widths.channel_axis_yield, kYieldDecimalsOnChannelAxis);
}

void append_energy_axis_line(std::string& line, SpectrumFileKind kind, LineForm form,
                             double energy_keV, double yield) {
    require_finite(energy_keV, "channel energy");
    require_finite(yield, "yield");
    const FieldWidths widths = field_widths(kind, form);
    line.append(2, ' ');
    append_fixed_field(line, energy_keV, widths.energy_axis_value, kDecimalsOnEnergyAxis);
    line.push_back(' ');
    append_fixed_field(line, yield, widths.energy_axis_value, kDecimalsOnEnergyAxis);
}

std::string channel_axis_line(SpectrumFileKind kind, LineForm form, long long channel_number,
                              double yield) {
    std::string line;
    append_channel_axis_line(line, kind, form, channel_number, yield);
    return line;
}

std::string energy_axis_line(SpectrumFileKind kind, LineForm form, double energy_keV,
                             double yield) {
    std::string line;
    append_energy_axis_line(line, kind, form, energy_keV, yield);
    return line;
}

}  // namespace sintrel
