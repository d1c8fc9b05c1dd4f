#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>

#include "engine/units_and_constants.h"

namespace sintrel {

// Channel counts of the detector scales. RBS, MEIS and CAICISS spectra use
// channels 0 to 8191; the toroidal analyser (SORIS) channels 0 to 511.
inline constexpr int kChannelCount = 8192;
inline constexpr int kChannelBoundaryCount = kChannelCount + 1;
inline constexpr int kSorisChannelCount = 512;

// The four spectrometer types the engine simulates.
enum class SpectrometerMode { Rbs, Meis, Soris, Caiciss };

// Last channel written for a mode: 8191, or 511 for SORIS.
int last_channel_of_mode(SpectrometerMode mode);

// The detector parameters that define the channel scale, in the engine's
// internal units.
struct EnergyScaleInputs {
    SpectrometerMode mode = SpectrometerMode::Meis;
    double kev_per_channel = 0.0;           // RBS, MEIS
    int offset_channel = 0;                 // RBS, MEIS
    int auto_offset_flag = 0;               // MEIS: 1 = place the beam energy at channel 8192
    double toroidal_voltage_kv = 0.0;       // SORIS
    double voltage_ratio_kv_per_kev = 0.0;  // SORIS: analyser voltage per energy at channel 256
    double seconds_per_channel = 0.0;       // CAICISS
    double flight_path_cm = 0.0;            // CAICISS
    double incident_energy_ev = 0.0;        // E0
    double projectile_mass_amu = 0.0;       // M1
};

// Fills boundaries_ev[0..8192] with the energy (eV) of the lower boundary of
// every channel (boundary c + 1 is the upper boundary of channel c) and
// returns the offset channel in force afterwards (changed only by the MEIS
// automatic offset). MEIS prints the offset channel, SORIS its spectral
// region, on `log`. Parameters that cannot define a scale (a non-positive
// keV/channel, analyser ratio, channel time, ...) stop the run (EngineStop).
int build_energy_scale(const EnergyScaleInputs& inputs,
                       std::span<double, kChannelBoundaryCount> boundaries_ev, std::ostream& log);

// The channel whose boundaries enclose energy_ev, by bisection over the
// given boundaries (rising or falling): E(k) <= e < E(k+1) on a rising scale,
// E(k) >= e > E(k+1) on a falling one. Energies before the first boundary
// give 0, energies past the last boundary give the last boundary's index.
int channel_of_energy(std::span<const double> boundaries_ev, double energy_ev);

// Energy (keV) of the middle of channel c.
inline double channel_mid_energy_kev(std::span<const double> boundaries_ev, std::size_t channel) {
    return (boundaries_ev[channel] + boundaries_ev[channel + 1]) * kHalfKevPerEv;
}

}  // namespace sintrel
