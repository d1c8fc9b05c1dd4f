#pragma once

#include <iosfwd>
#include <span>

#include "engine/energy_scale.h"
#include "engine/physics/sigma0.h"

namespace sintrel {

// Shape of every slab's peak: asymmetric Gaussian ("AGAUS") or
// exponentially modified Gaussian ("EMG").
enum class PeakShape { AsymmetricGaussian, ExponentiallyModifiedGaussian };

// Settings that hold for the whole run.
struct PeakSynthesisSettings {
    SpectrometerMode mode = SpectrometerMode::Meis;
    PeakShape shape = PeakShape::AsymmetricGaussian;
    int straggling_model = 0;       // 0: Lindhard-Scharff variance, otherwise Bohr
    double straggling_ratio = 1.0;  // scales either variance
    double emg_ratio = 0.0;         // tail length of the EMG in units of s x sigma0
    double resolution = 0.0;        // RBS: keV FWHM; MEIS, SORIS: dE/E FWHM; CAICISS: channels
    double projectile_z1 = 0.0;
    double projectile_mass_amu = 0.0;
    double incident_angle_rad = 0.0;  // from the surface normal
};

// One slab of one element column, for one isotope and one detector sub-angle.
struct SlabPeakInputs {
    int slab_index = 1;  // 1-based; slabs 1 to 5 report their EMG tail
    double target_z2 = 0.0;
    double isotope_abundance = 1.0;  // fraction
    double slab_thickness_atoms_per_cm2 = 0.0;
    double composition_fraction = 0.0;  // of the column in the slab
    double close_encounter_probability = 1.0;
    double asymmetry_factor = 1.0;               // low-side width / high-side width
    double emergent_energy_ev = 0.0;             // peak position
    double variance_lindhard_scharff_ev2 = 0.0;  // straggling variances of the exit energy
    double variance_bohr_ev2 = 0.0;
    double cross_section_barn_per_sr = 0.0;
    double ion_fraction = 1.0;
    double yield_factor = 0.0;  // ions x 1E-9 x efficiency x solid angle of the sub-angle
};

// Where the counts went: channels first_channel to last_channel of the
// buffer hold them (nothing when last_channel < first_channel).
struct SlabContribution {
    int first_channel = 0;
    int last_channel = -1;
    double total_width_ev = 0.0;  // straggling and detector width, one standard deviation
    double yield_ions = 0.0;      // detected ions of this slab
    bool empty() const { return last_channel < first_channel; }
};

// W = sqrt(40) sigma: the half width of the channel range worth filling.
inline constexpr double kPeakRangeSigmas = 6.324555320336759;

// Turns one slab into counts per channel. The counts carry the sign of the
// channel width E(k) - E(k+1): negative on the rising RBS and MEIS scales,
// positive on the falling SORIS and CAICISS scales. Only channels
// first_channel to last_channel of `buffer` are written (SORIS: 0 to 511).
// An AGAUS peak of zero width puts the whole yield into the channel that
// holds the emergent energy. EMG prints its tail width for slabs 1 to 5 on `log`;
// its range (RBS, MEIS, CAICISS) reaches at least so far below the peak that
// less than 1E-7 of the peak's area lies beyond it, however long the tail.
// Stops the run (EngineStop) for a negative asymmetry factor or an incident
// angle at or beyond 90 degrees, which cannot give a yield.
SlabContribution slab_contribution(const PeakSynthesisSettings& settings,
                                   const SlabPeakInputs& slab,
                                   std::span<const double, kChannelBoundaryCount> boundaries_ev,
                                   const Sigma0Table& sigma0_table,
                                   std::span<double, kChannelCount> buffer, std::ostream& log);

// The progress line of the slab pass: for slabs 1 to 3 the line
// (1X,I2,1X,F8.3,2X,F8.4,1X,I4,4X,F10.3) with Z2, the isotope mass, the
// abundance, the slab index and the emergent energy in keV; for slab 4 a
// row of dots; nothing for later slabs.
void print_slab_progress_line(std::ostream& log, int slab_index, double target_z2,
                              double isotope_mass_amu, double abundance, double emergent_energy_ev);

}  // namespace sintrel
