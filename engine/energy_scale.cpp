#include "engine/energy_scale.h"
#include "engine/units_and_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

// Toroidal analyser (SORIS): energy factor f(c) = a + b c + q c^2 and the
// value f(256) that the voltage ratio refers to.
constexpr double kAnalyserFactorConstant = 0.145697;
constexpr double kAnalyserFactorLinear = 3.41976E-5;     // per channel
constexpr double kAnalyserFactorQuadratic = 7.75956E-9;  // per channel^2
constexpr double kAnalyserFactorAtChannel256 = 0.15496;
constexpr int kSorisLastBoundary = kSorisChannelCount;  // boundary 512

// Time of flight (CAICISS) geometry and unit constants.
constexpr double kFlightPathExtraCm = 0.16;              // L1 = flight path + 0.16 cm
constexpr double kSampleToEndOffsetCm = 18.26;           // L2 = L1 - 18.26 cm
constexpr double kHalfGramsPerAmu = 0.5 * kGramsPerAmu;  // for (1/2) m v^2
static_assert(kHalfGramsPerAmu == 8.302701E-25);
constexpr double kLargestOffsetMagnitude = 1.0e9;  // keeps the offset an int

std::string free_format_real(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

void fill_linear_scale(double kev_per_channel, int offset_channel,
                       std::span<double, kChannelBoundaryCount> boundaries_ev) {
    for (int c = 0; c < kChannelBoundaryCount; ++c) {
        boundaries_ev[c] = static_cast<double>(c - offset_channel) * kev_per_channel * kEvPerKev;
    }
}

void require_positive_channel_width(double kev_per_channel) {
    if (!(kev_per_channel > 0.0) || !std::isfinite(kev_per_channel)) {
        throw EngineStop(
            {"Input Error! keV/channel must be positive : " + free_format_real(kev_per_channel)});
    }
}

int automatic_meis_offset(double incident_energy_ev, double kev_per_channel) {
    const double beam_channels = std::trunc(incident_energy_ev * kKevPerEv / kev_per_channel);
    if (!(std::fabs(beam_channels) < kLargestOffsetMagnitude)) {
        throw EngineStop({"Input Error! keV/channel too small for the incident energy : " +
                          free_format_real(kev_per_channel)});
    }
    return kChannelCount - static_cast<int>(beam_channels);
}

void build_soris_scale(const EnergyScaleInputs& in,
                       std::span<double, kChannelBoundaryCount> boundaries_ev, std::ostream& log) {
    if (!(in.toroidal_voltage_kv > 0.0) || !(in.voltage_ratio_kv_per_kev > 0.0)) {
        throw EngineStop({"Input Error! Toroidal voltage and voltage ratio must be positive : " +
                          free_format_real(in.toroidal_voltage_kv) + " " +
                          free_format_real(in.voltage_ratio_kv_per_kev)});
    }
    const double ratio_scale = in.voltage_ratio_kv_per_kev / kAnalyserFactorAtChannel256;
    std::fill(boundaries_ev.begin(), boundaries_ev.end(), 0.0);
    for (int c = 0; c <= kSorisLastBoundary; ++c) {
        const double channel = static_cast<double>(c);
        const double analyser_factor = kAnalyserFactorConstant + kAnalyserFactorLinear * channel +
                                       kAnalyserFactorQuadratic * channel * channel;
        boundaries_ev[c] = in.toroidal_voltage_kv / (analyser_factor * ratio_scale) * kEvPerKev;
    }
    const auto& e = boundaries_ev;
    log << " Spectral Region\n";
    log << " " << free_format_real(e[512] * kKevPerEv) << " " << free_format_real(e[0] * kKevPerEv)
        << " (keV)\n";
    log << "\n";
    log << " " << free_format_real(e[511] - e[512]) << " eV / Channel (at 511 Channel)\n";
    log << " " << free_format_real(e[255] - e[256]) << " eV / Channel (at 255 Channel)\n";
    log << " " << free_format_real(e[0] - e[1]) << " eV / Channel (at 0 Channel)\n";
}

// Time of flight: channel c is the flight time c x tau measured from the
// beam pulse. The ion travels L1 at the incident speed to the sample and,
// after scattering, L2 to the detector; the energy of channel c follows
// from the speed L2 / (c tau - ti). Channels whose time is not later than
// the incident leg (no physical speed) and those before the channel of an
// unscattered beam ion all take the energy of the first channel that has one.
void build_caiciss_scale(const EnergyScaleInputs& in,
                         std::span<double, kChannelBoundaryCount> boundaries_ev) {
    const double tau_s = in.seconds_per_channel;
    const double l1_cm = in.flight_path_cm + kFlightPathExtraCm;
    const double l2_cm = l1_cm - kSampleToEndOffsetCm;
    if (!(tau_s > 0.0) || !(in.incident_energy_ev > 0.0) || !(in.projectile_mass_amu > 0.0)) {
        throw EngineStop(
            {"Input Error! CAICISS needs a positive ns/channel, incident energy and mass"});
    }
    if (!(l2_cm > 0.0)) {
        throw EngineStop({"Input Error! Flight path too short for CAICISS : " +
                          free_format_real(in.flight_path_cm * 10.0) + " (mm)"});
    }
    const double incident_speed_cm_per_s = std::sqrt(
        in.incident_energy_ev * kTwiceErgPerElectronVolt / (in.projectile_mass_amu * kGramsPerAmu));
    const double incident_time_s = l1_cm / incident_speed_cm_per_s;

    // i0: the channel of an ion that keeps the incident energy; k0 = i0 - 1.
    // Worked in double so that extreme inputs cannot overflow an int.
    const double beam_channel = std::trunc((l1_cm + l2_cm) / incident_speed_cm_per_s / tau_s);
    const double first_beam_side_channel = beam_channel - 1.0;
    const double first_positive_time_channel = std::floor(incident_time_s / tau_s) + 1.0;
    const double first_physical =
        std::max({first_beam_side_channel, first_positive_time_channel, 0.0});

    auto energy_at = [&](double channel) {
        const double speed = l2_cm / (channel * tau_s - incident_time_s);
        return in.projectile_mass_amu * kHalfGramsPerAmu * speed * speed / kErgPerElectronVolt;
    };

    if (first_physical > static_cast<double>(kChannelCount)) {
        // Every channel of the scale is earlier than the fastest scattered
        // ion: a flat scale, on which no ion can be recorded.
        std::fill(boundaries_ev.begin(), boundaries_ev.end(), energy_at(first_physical));
        return;
    }
    const int first_channel = static_cast<int>(first_physical);
    const double flat_energy = energy_at(first_physical);
    for (int c = 0; c < first_channel; ++c) boundaries_ev[c] = flat_energy;
    for (int c = first_channel; c < kChannelBoundaryCount; ++c) {
        boundaries_ev[c] = energy_at(static_cast<double>(c));
    }
}

}  // namespace

int last_channel_of_mode(SpectrometerMode mode) {
    return mode == SpectrometerMode::Soris ? kSorisChannelCount - 1 : kChannelCount - 1;
}

int build_energy_scale(const EnergyScaleInputs& inputs,
                       std::span<double, kChannelBoundaryCount> boundaries_ev, std::ostream& log) {
    switch (inputs.mode) {
        case SpectrometerMode::Rbs:
            require_positive_channel_width(inputs.kev_per_channel);
            fill_linear_scale(inputs.kev_per_channel, inputs.offset_channel, boundaries_ev);
            return inputs.offset_channel;
        case SpectrometerMode::Meis: {
            require_positive_channel_width(inputs.kev_per_channel);
            int offset = inputs.offset_channel;
            if (inputs.auto_offset_flag == 1) {
                offset = automatic_meis_offset(inputs.incident_energy_ev, inputs.kev_per_channel);
            }
            log << " Offset Channel : " << offset << "\n";
            fill_linear_scale(inputs.kev_per_channel, offset, boundaries_ev);
            return offset;
        }
        case SpectrometerMode::Soris:
            build_soris_scale(inputs, boundaries_ev, log);
            return inputs.offset_channel;
        case SpectrometerMode::Caiciss:
            build_caiciss_scale(inputs, boundaries_ev);
            return inputs.offset_channel;
    }
    return inputs.offset_channel;
}

int channel_of_energy(std::span<const double> boundaries_ev, double energy_ev) {
    constexpr int kMaxHalvings = 100;
    const int last = static_cast<int>(boundaries_ev.size()) - 1;
    if (last <= 0) return 0;
    const bool rising = boundaries_ev[last] >= boundaries_ev[0];
    if (rising) {
        if (energy_ev < boundaries_ev[0]) return 0;
        if (energy_ev >= boundaries_ev[last]) return last;
    } else {
        if (energy_ev > boundaries_ev[0]) return 0;
        if (energy_ev <= boundaries_ev[last]) return last;
    }
    // Bisection keeping boundary low on the energy's side of the scale's
    // start and boundary high beyond it. Each halving picks its half by a
    // select rather than a branch: where a peak falls is not predictable,
    // and a mispredicted branch per halving cost more than the halving.
    int low = 0;
    int high = last;
    for (int step = 0; step < kMaxHalvings && high - low > 1; ++step) {
        const int mid = (low + high) / 2;
        const double boundary = boundaries_ev[mid];
        const bool before = rising ? boundary <= energy_ev : boundary >= energy_ev;
        low = before ? mid : low;
        high = before ? high : mid;
    }
    return low;
}

}  // namespace sintrel
