#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/crosssec/isotope_cross_sections.h"
#include "engine/engine_limits.h"
#include "engine/lazy_array.h"
#include "engine/run_options.h"

namespace sintrel {

// The typed description of one run: what the input file says, read and
// converted once, in the engine's units (energies in eV, angles in radians
// from the surface normal, areal densities in atoms/cm2 unless a field names
// another unit). Built by the input reader or in code; simulate() takes it
// as it is and never changes it.

struct BeamSetup {
    double incident_energy_eV = 0.0;  // keV in the input file
    double z1 = 0.0;                  // projectile atomic number
    double m1_amu = 0.0;              // projectile mass
    double incident_angle_rad = 0.0;  // from the surface normal (degrees in the file)
    double emergent_angle_rad = 0.0;  // from the surface normal (degrees in the file)
    double scattering_angle_rad = 0.0;
};

struct Isotope {
    double mass_amu = 0.0;   // 0: empty slot
    double abundance = 0.0;  // fraction (isotope.dat gives percent)
};

struct ElementColumn {
    double z = 0.0;  // atomic number, 1 to kHighestCalculableZ (a fraction is truncated)
    // The one isotope mass the column calculates; nullopt: the element's
    // natural isotopes ("*" in the input file).
    std::optional<double> chosen_mass_amu;
    std::array<Isotope, kMaxIsotopes> isotopes{};  // set by every run from z and the mass
    double equilibrium_ion_fraction = 0.0;
    double initial_ion_fraction = 0.0;
    double capture_cross_section_1e15_cm2 = 0.0;  // units of 1E-15 cm2
    double exchange_region_1e15_atoms_cm2 = 0.0;  // units of 1E15 atoms/cm2
    double stopping_coefficient = 0.0;
    double straggling_coefficient = 0.0;
};

struct Slab {
    std::array<double, kMaxColumns> composition{};  // atom fractions, sum 1 after reading
    double thickness_atoms_cm2 = 0.0;               // 1E15 atoms/cm2 in the file
    double density_g_cm3 = 0.0;
    std::array<double, kMaxColumns> close_encounter{};
    std::array<double, kMaxColumns> asymmetry{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    double diffusion_1e15_atoms_cm2 = 0.0;  // diffusion length, resolved along the slabs
};

// One layer of the input file: slabs [first_slab, end_slab).
struct LayerRange {
    int first_slab = 0;
    int end_slab = 0;
    // Diffusion value on the layer's ruler line; empty when the line gives
    // none or gives 0.
    std::optional<double> ruler_diffusion_1e15_atoms_cm2;

    int slab_count() const { return end_slab - first_slab; }
};

// Room for the largest target; a run touches only the slabs and layers it has.
struct SlabTable {
    LazyArray<Slab, kMaxSlabs> slabs;
    int slab_count = 0;
    LazyArray<LayerRange, kMaxSlabs> layers;
    int layer_count = 0;
};

struct DetectorSetup {
    double rbs_resolution_keV = 0.0;  // FWHM
    double kev_per_channel = 0.0;
    int offset_channel = 0;
    int automatic_offset_flag = 0;  // 1: compute the offset, else use offset_channel
    double meis_resolution_dE_over_E = 0.0;
    double toroidal_voltage_kV = 0.0;
    double toroidal_voltage_per_energy_kV_per_keV = 0.0;  // at channel 256
    double caiciss_resolution_ns = 0.0;
    double seconds_per_channel = 0.0;  // ns in the file
    double flight_path_cm = 0.0;       // mm in the file
    double min_layer_distance_angstrom = 0.0;
    double surface_half_layer_angstrom = 0.0;
    double cutoff_energy_keV = 0.0;
    int straggling_model = 0;  // 0 Lindhard-Scharff, 1 Bohr with ratio
    double straggling_ratio = 0.0;
    double emg_ratio = 0.0;
    double target_stopping_coefficient = 0.0;
    double dose_uC = 0.0;
    double solid_angle_sr = 0.0;
    double detection_efficiency = 0.0;
    double sample_detector_distance_mm = 0.0;
    double detector_radius_mm = 0.0;  // half the diameter given in the file
    double pileup_fraction = 0.0;
    // keV in RBS mode, dE/E in MEIS and SORIS mode, channels in CAICISS mode
    // (resolution in ns over ns per channel).
    double effective_resolution = 0.0;
    // Ions of the dose times efficiency times 1E-9, which joins cross sections
    // in 1E-24 cm2 with areal densities in 1E15 atoms/cm2.
    double ion_count_factor = 0.0;
};

struct RunInput {
    RunOptions options;
    BeamSetup beam;
    // The ten element columns in file order; nullopt is an empty column (Z 0
    // in the input file). Slab compositions refer to columns by index, so an
    // empty column keeps its place. A run stops on a column whose z is not 1
    // to kHighestCalculableZ or whose chosen mass lies outside kMassRange_amu.
    std::array<std::optional<ElementColumn>, kMaxColumns> columns{};
    // Slabs in depth order and the input layers they form. Compositions
    // need not add up to 1: a run normalises them.
    SlabTable slabs;
    DetectorSetup detector;
    // The measured spectrum the input names (read beside the run, not by it).
    std::optional<std::string> raw_data_file;
    // Evaluated cross sections (R33 tables) of isotopes, from the assignment
    // file beside the input file. An isotope listed here takes its cross
    // section from its tables within their energy range and from the chosen
    // model, without the built-in nuclear cases, outside it. Empty: the
    // model for every isotope.
    std::vector<IsotopeCrossSections> evaluated_cross_sections;
};

}  // namespace sintrel
