#include "engine/physics/slab_contribution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/engine_stop.h"
#include "engine/physics/peak_shape.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

constexpr double kEmgWideTailRatio = 2.0;    // EMG ratios above this widen the low range ...
constexpr double kEmgWideTailRange = 2.5;    // ... to 2.5 s W rho_e below the peak,
constexpr double kEmgNarrowTailRange = 5.0;  // otherwise to 5 s W.
// An EMG range reaches at least so far below the peak that less than this
// fraction of the peak's area lies beyond it (a tenth of the 1E-6 the
// contribution may lose, leaving room for the channel sums' own error).
constexpr double kEmgTailWeightCut = 1e-7;
constexpr int kMaxTailReachDoublings = 64;
constexpr int kTailReachBisections = 50;
constexpr int kLastProgressSlab = 3;
constexpr int kProgressEllipsisSlab = 4;
constexpr int kLastEmgReportSlab = 5;

// A line of Fortran-style fixed fields, built without allocating: Iw and
// Fw.d right-aligned, w asterisks when a value does not fit its field.
class FixedFieldLine {
public:
    void blanks(int count) {
        for (int i = 0; i < count; ++i) put(' ');
    }
    void text(std::string_view words) {
        for (char c : words) put(c);
    }
    void integer(long value, int width) {
        char field[32];
        const int length = std::snprintf(field, sizeof field, "%*ld", width, value);
        append_field(field, length, width);
    }
    void fixed(double value, int width, int decimals) {
        char field[64];
        const int length = std::snprintf(field, sizeof field, "%*.*f", width, decimals, value);
        append_field(field, std::isfinite(value) ? length : -1, width);
    }
    void write_line(std::ostream& out) {
        put('\n');
        out.write(text_.data(), static_cast<std::streamsize>(length_));
    }

private:
    void put(char c) {
        if (length_ < text_.size()) text_[length_++] = c;
    }
    void append_field(const char* field, int length, int width) {
        if (length < 0 || length > width) {
            for (int i = 0; i < width; ++i) put('*');
        } else {
            text(std::string_view(field, static_cast<std::size_t>(length)));
        }
    }

    std::array<char, 160> text_{};
    std::size_t length_ = 0;
};

double detector_width_ev(const PeakSynthesisSettings& settings, double emergent_energy_ev,
                         std::span<const double, kChannelBoundaryCount> boundaries_ev) {
    switch (settings.mode) {
        case SpectrometerMode::Meis:
        case SpectrometerMode::Soris:
            return settings.resolution * emergent_energy_ev / kFwhmPerSigma;
        case SpectrometerMode::Rbs:
            return kEvPerKev * settings.resolution / kFwhmPerSigma;
        case SpectrometerMode::Caiciss: {
            // The resolution is a number of channels: take the width of the
            // channel that holds the peak.
            const int k = channel_of_energy(boundaries_ev, emergent_energy_ev);
            if (k >= kChannelCount) return 0.0;
            return (boundaries_ev[k] - boundaries_ev[k + 1]) * settings.resolution;
        }
    }
    return 0.0;
}

double straggling_width_ev(const PeakSynthesisSettings& settings, const SlabPeakInputs& slab) {
    const double variance_ev2 = settings.straggling_model == 0 ? slab.variance_lindhard_scharff_ev2
                                                               : slab.variance_bohr_ev2;
    return std::sqrt(std::max(0.0, settings.straggling_ratio * variance_ev2));
}

// The channel that holds the energy, or -1 when it lies outside the scale.
int enclosing_channel(std::span<const double> boundaries_ev, double energy_ev) {
    const int last = static_cast<int>(boundaries_ev.size()) - 1;
    const double low = std::min(boundaries_ev[0], boundaries_ev[last]);
    const double high = std::max(boundaries_ev[0], boundaries_ev[last]);
    if (!(energy_ev >= low && energy_ev <= high)) return -1;
    return std::min(channel_of_energy(boundaries_ev, energy_ev), last - 1);
}

struct ChannelRange {
    int first;
    int last;
};

// The distance below the peak (eV), at least from_ev, beyond which the EMG
// of width sigma and tail tau holds no more than kEmgTailWeightCut of its
// area: found by doubling a step from from_ev, then bisection. A long tail
// (tau large against sigma) reaches about tau ln(1E7) = 16 tau.
double emg_tail_reach_ev(double from_ev, double sigma_ev, double tau_ev) {
    if (!(sigma_ev > 0.0 && tau_ev > 0.0)) return from_ev;  // nothing to fill
    auto beyond_cut = [&](double x_ev) {
        return emg_weight_beyond(x_ev, sigma_ev, tau_ev) > kEmgTailWeightCut;
    };
    if (!beyond_cut(from_ev)) return from_ev;
    double inside = from_ev;  // still too much weight beyond it
    double step = std::max(sigma_ev, tau_ev);
    double outside = from_ev + step;
    for (int i = 0; i < kMaxTailReachDoublings && beyond_cut(outside); ++i) {
        inside = outside;
        step *= 2.0;
        outside = from_ev + step;
    }
    for (int i = 0; i < kTailReachBisections; ++i) {
        const double middle = 0.5 * (inside + outside);
        (beyond_cut(middle) ? inside : outside) = middle;
    }
    return outside;
}

// tail_ev: the EMG's tail length (unused for AGAUS).
ChannelRange channel_range(const PeakSynthesisSettings& settings, const SlabPeakInputs& slab,
                           double width_ev, double tail_ev,
                           std::span<const double, kChannelBoundaryCount> boundaries_ev) {
    const double half_range_ev = kPeakRangeSigmas * width_ev;
    const double ep = slab.emergent_energy_ev;
    const int last_channel = kChannelCount - 1;
    const bool emg = settings.shape == PeakShape::ExponentiallyModifiedGaussian;
    switch (settings.mode) {
        case SpectrometerMode::Soris:
            return {0, kSorisChannelCount - 1};
        case SpectrometerMode::Caiciss: {
            const double below_ev =
                emg ? emg_tail_reach_ev(half_range_ev, width_ev, tail_ev) : half_range_ev;
            const int from_high = channel_of_energy(boundaries_ev, ep + half_range_ev);
            const int from_low = channel_of_energy(boundaries_ev, ep - below_ev);
            return {std::clamp(from_high, 0, last_channel), std::clamp(from_low, 0, last_channel)};
        }
        case SpectrometerMode::Rbs:
        case SpectrometerMode::Meis:
            break;
    }
    const double s = slab.asymmetry_factor;
    double low_edge_ev = ep - s * half_range_ev;
    if (emg) {
        const double below_ev = settings.emg_ratio > kEmgWideTailRatio
                                    ? kEmgWideTailRange * s * half_range_ev * settings.emg_ratio
                                    : kEmgNarrowTailRange * s * half_range_ev;
        low_edge_ev = ep - emg_tail_reach_ev(below_ev, width_ev, tail_ev);
    }
    const int first = channel_of_energy(boundaries_ev, low_edge_ev);
    const int last = std::min(channel_of_energy(boundaries_ev, ep + half_range_ev), last_channel);
    return {first, last};
}

double slab_yield_ions(const PeakSynthesisSettings& settings, const SlabPeakInputs& slab) {
    return slab.slab_thickness_atoms_per_cm2 / std::cos(settings.incident_angle_rad) *
           kPer1e15AtomsCm2 * slab.isotope_abundance * slab.close_encounter_probability *
           slab.cross_section_barn_per_sr * slab.yield_factor * slab.composition_fraction *
           slab.ion_fraction;
}

void check_inputs(const PeakSynthesisSettings& settings, const SlabPeakInputs& slab) {
    if (!(std::cos(settings.incident_angle_rad) > 0.0)) {
        throw EngineStop({"Input Error! The incident angle must be below 90 degrees"});
    }
    if (!(slab.asymmetry_factor >= 0.0)) {
        throw EngineStop({"Input Error! Asymmetric factor must not be negative (slab " +
                          std::to_string(slab.slab_index) + ")"});
    }
}

void fill_zero_width_peak(const SlabPeakInputs& slab, double yield,
                          std::span<const double> boundaries_ev, ChannelRange range,
                          std::span<double, kChannelCount> buffer) {
    const int k = enclosing_channel(boundaries_ev, slab.emergent_energy_ev);
    if (k < range.first || k > range.last) return;
    const double channel_width_ev = boundaries_ev[k] - boundaries_ev[k + 1];
    if (channel_width_ev != 0.0) buffer[k] = std::copysign(yield, channel_width_ev);
}

// Channels of an AGAUS peak filled a block at a time: the exponents of the
// block's boundaries first, then their exponentials, then the channels, so
// that the exponentials of neighbouring boundaries are worked out side by
// side. Neighbouring channels share a boundary, whose exponential is found
// once.
constexpr int kAgausChannelBlock = 64;

void fill_agaus(const SlabPeakInputs& slab, double width_ev, double yield,
                std::span<const double, kChannelBoundaryCount> boundaries_ev, ChannelRange range,
                std::span<double, kChannelCount> buffer) {
    const double s = slab.asymmetry_factor;
    const double height_per_ev = agaus_peak_height(width_ev, s);
    const double ep = slab.emergent_energy_ev;
    std::array<double, kAgausChannelBlock + 1> exponent;
    std::array<double, kAgausChannelBlock + 1> exponential;
    for (int block_first = range.first; block_first <= range.last;
         block_first += kAgausChannelBlock) {
        const int channels = std::min(kAgausChannelBlock, range.last - block_first + 1);
        // Boundary block_first + b is the upper boundary of channel
        // block_first + b - 1 and the lower one of channel block_first + b.
        for (int b = 0; b <= channels; ++b) {
            exponent[b] = agaus_exponent(ep - boundaries_ev[block_first + b], width_ev, s);
        }
        for (int b = 0; b <= channels; ++b) exponential[b] = std::exp(-exponent[b]);
        for (int c = 0; c < channels; ++c) {
            // A lower boundary this far out leaves the channel empty.
            if (!(exponent[c] < kAgausExponentCut)) continue;
            const int k = block_first + c;
            const double channel_width_ev = boundaries_ev[k] - boundaries_ev[k + 1];
            buffer[k] = channel_width_ev * yield * 0.5 * (exponential[c] + exponential[c + 1]) *
                        height_per_ev;
        }
    }
}

void report_emg_tail(std::ostream& log, double sigma0_ev, double emg_ratio, double asymmetry,
                     double tail_ev) {
    FixedFieldLine line;
    line.blanks(30);
    line.text("sigma0 = ");
    line.fixed(sigma0_ev, 6, 1);
    line.text("*");
    line.fixed(emg_ratio, 6, 1);
    line.text("*");
    line.fixed(asymmetry, 6, 1);
    line.text(" = ");
    line.fixed(tail_ev, 6, 1);
    line.text("(eV)");
    line.write_line(log);
}

struct EmgTail {
    double sigma0_ev;
    double tail_ev;  // tau = s sigma0 rho_e
};

EmgTail emg_tail(const PeakSynthesisSettings& settings, const SlabPeakInputs& slab,
                 const Sigma0Table& sigma0_table) {
    const double sigma0_ev =
        sigma0_value(sigma0_table, settings.projectile_z1, slab.target_z2,
                     slab.emergent_energy_ev * kKevPerEv / settings.projectile_mass_amu);
    return {sigma0_ev, slab.asymmetry_factor * sigma0_ev * settings.emg_ratio};
}

void fill_emg(const PeakSynthesisSettings& settings, const SlabPeakInputs& slab, double width_ev,
              double yield, std::span<const double, kChannelBoundaryCount> boundaries_ev,
              ChannelRange range, EmgTail tail, std::span<double, kChannelCount> buffer,
              std::ostream& log) {
    const double ep = slab.emergent_energy_ev;
    const double sigma0_ev = tail.sigma0_ev;
    const double tail_ev = tail.tail_ev;
    if (slab.slab_index >= 1 && slab.slab_index <= kLastEmgReportSlab) {
        report_emg_tail(log, sigma0_ev, settings.emg_ratio, slab.asymmetry_factor, tail_ev);
    }
    for (int k = range.first; k <= range.last; ++k) {
        const double channel_width_ev = boundaries_ev[k] - boundaries_ev[k + 1];
        const double lower = emg_value(ep - boundaries_ev[k], width_ev, tail_ev, log);
        const double upper = emg_value(ep - boundaries_ev[k + 1], width_ev, tail_ev, log);
        buffer[k] = channel_width_ev * yield * 0.5 * (lower + upper);
    }
}

}  // namespace

SlabContribution slab_contribution(const PeakSynthesisSettings& settings,
                                   const SlabPeakInputs& slab,
                                   std::span<const double, kChannelBoundaryCount> boundaries_ev,
                                   const Sigma0Table& sigma0_table,
                                   std::span<double, kChannelCount> buffer, std::ostream& log) {
    check_inputs(settings, slab);
    const double straggling_ev = straggling_width_ev(settings, slab);
    const double detector_ev = detector_width_ev(settings, slab.emergent_energy_ev, boundaries_ev);
    const double width_ev = std::sqrt(straggling_ev * straggling_ev + detector_ev * detector_ev);

    const bool emg = settings.shape == PeakShape::ExponentiallyModifiedGaussian;
    const EmgTail tail = emg ? emg_tail(settings, slab, sigma0_table) : EmgTail{0.0, 0.0};
    const ChannelRange range = channel_range(settings, slab, width_ev, tail.tail_ev, boundaries_ev);
    SlabContribution result;
    result.total_width_ev = width_ev;
    result.yield_ions = slab_yield_ions(settings, slab);
    if (range.last < range.first) return result;
    result.first_channel = range.first;
    result.last_channel = range.last;
    std::fill(buffer.begin() + range.first, buffer.begin() + range.last + 1, 0.0);

    if (width_ev == 0.0 && settings.shape == PeakShape::AsymmetricGaussian) {
        // Without straggling or detector resolution the peak is a line.
        const std::span<const double> scale =
            settings.mode == SpectrometerMode::Soris
                ? std::span<const double>(boundaries_ev).first(kSorisChannelCount + 1)
                : std::span<const double>(boundaries_ev);
        fill_zero_width_peak(slab, result.yield_ions, scale, range, buffer);
    } else if (settings.shape == PeakShape::ExponentiallyModifiedGaussian) {
        fill_emg(settings, slab, width_ev, result.yield_ions, boundaries_ev, range, tail, buffer,
                 log);
    } else {
        fill_agaus(slab, width_ev, result.yield_ions, boundaries_ev, range, buffer);
    }
    return result;
}

void print_slab_progress_line(std::ostream& log, int slab_index, double target_z2,
                              double isotope_mass_amu, double abundance,
                              double emergent_energy_ev) {
    if (slab_index == kProgressEllipsisSlab) {
        log << "   ....................\n";
        return;
    }
    if (slab_index < 1 || slab_index > kLastProgressSlab) return;
    FixedFieldLine line;
    line.blanks(1);
    line.integer(static_cast<long>(target_z2), 2);
    line.blanks(1);
    line.fixed(isotope_mass_amu, 8, 3);
    line.blanks(2);
    line.fixed(abundance, 8, 4);
    line.blanks(1);
    line.integer(slab_index, 4);
    line.blanks(4);
    line.fixed(emergent_energy_ev * kKevPerEv, 10, 3);
    line.write_line(log);
}

}  // namespace sintrel
