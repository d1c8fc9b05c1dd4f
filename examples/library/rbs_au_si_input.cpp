#include "rbs_au_si_input.h"

namespace {

// The engine's own conversions of the input file's units, so that this
// input gives the very numbers of the file.
using sintrel::kAtomsCm2Per1e15AtomsCm2;
using sintrel::kCmPerMm;
using sintrel::kEvPerKev;
using sintrel::kLegacyRadiansPerDegree;
using sintrel::kSecondsPerNs;

constexpr int kGoldColumn = 0;
constexpr int kSiliconColumn = 1;

sintrel::ElementColumn element_column(double z) {
    sintrel::ElementColumn column;
    column.z = z;
    column.chosen_mass_amu = std::nullopt;  // natural isotopes
    column.equilibrium_ion_fraction = 1.0;
    column.initial_ion_fraction = 1.0;
    column.capture_cross_section_1e15_cm2 = 0.2;
    column.exchange_region_1e15_atoms_cm2 = 0.5;
    column.stopping_coefficient = 1.0;
    column.straggling_coefficient = 1.0;
    return column;
}

// Appends a layer of one element: slab_count slabs of slab_1e15_atoms_cm2
// each, every close-encounter probability and asymmetry factor 1.
void add_layer(sintrel::SlabTable& table, int column, double slab_1e15_atoms_cm2, int slab_count,
               double density_g_cm3) {
    const int first = table.slab_count;
    for (int k = 0; k < slab_count; ++k) {
        sintrel::Slab& slab = table.slabs[first + k];
        slab.composition[column] = 1.0;
        slab.thickness_atoms_cm2 = slab_1e15_atoms_cm2 * kAtomsCm2Per1e15AtomsCm2;
        slab.density_g_cm3 = density_g_cm3;
        slab.close_encounter.fill(1.0);
        slab.asymmetry.fill(1.0);
    }
    table.layers[table.layer_count] = sintrel::LayerRange{first, first + slab_count, {}};
    ++table.layer_count;
    table.slab_count = first + slab_count;
}

}  // namespace

sintrel::RunInput rbs_au_si_input() {
    sintrel::RunInput input;

    sintrel::KeywordChoices choices;
    choices.mode = sintrel::SpectrometerMode::Rbs;
    choices.emergent_energy = sintrel::EmergentEnergy::surface;
    choices.layer_by_layer = true;
    choices.cross_section = sintrel::CrossSectionModel::Coulomb;
    choices.charge = sintrel::ChargeTreatment::FixedFraction;
    choices.stopping = sintrel::StoppingModel::Srim2011;
    choices.peak_shape = sintrel::PeakShape::AsymmetricGaussian;
    input.options = sintrel::resolve_run_options(choices);

    input.beam.incident_energy_eV = 2000.0 * kEvPerKev;
    input.beam.z1 = 2.0;
    input.beam.m1_amu = 4.002603;
    input.beam.incident_angle_rad = 0.0 * kLegacyRadiansPerDegree;
    input.beam.emergent_angle_rad = 10.0 * kLegacyRadiansPerDegree;

    // Columns 3 to 10 stay empty (std::nullopt).
    input.columns[kGoldColumn] = element_column(79.0);
    input.columns[kSiliconColumn] = element_column(14.0);

    add_layer(input.slabs, kGoldColumn, 5.0, 20, 19.32);
    add_layer(input.slabs, kSiliconColumn, 10.0, 400, 2.33);

    sintrel::DetectorSetup& detector = input.detector;
    detector.rbs_resolution_keV = 18.0;
    detector.kev_per_channel = 2.0;
    detector.offset_channel = 0;
    detector.automatic_offset_flag = 1;
    detector.meis_resolution_dE_over_E = 0.001;
    detector.toroidal_voltage_kV = 9.3;
    detector.toroidal_voltage_per_energy_kV_per_keV = 0.1589;
    detector.caiciss_resolution_ns = 10.0;
    detector.seconds_per_channel = 10.0 * kSecondsPerNs;
    detector.flight_path_cm = 710.0 * kCmPerMm;
    detector.min_layer_distance_angstrom = 0.5;
    detector.surface_half_layer_angstrom = 1.0;
    detector.cutoff_energy_keV = 0.2;
    detector.straggling_model = 0;  // Lindhard-Scharff
    detector.straggling_ratio = 1.0;
    detector.emg_ratio = 1.0;
    detector.target_stopping_coefficient = 1.0;
    detector.dose_uC = 10.0;
    detector.solid_angle_sr = 0.002;
    detector.detection_efficiency = 1.0;
    detector.sample_detector_distance_mm = 176.0;
    detector.detector_radius_mm = 19.544 / 2.0;
    detector.pileup_fraction = 2.3;
    detector.effective_resolution = detector.rbs_resolution_keV;  // RBS: keV
    return input;
}
