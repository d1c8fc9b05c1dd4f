#include "engine/slab_pass.h"

#include <algorithm>
#include <span>

#include "engine/isotope_layer_buffer.h"
#include "engine/physics/table_spline.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kHeliumFractionTable[] = "he1.dat";

// Adds the slab's counts (channels first .. last of the contribution
// buffer) into a spectrum.
void add_contribution(const SpectrumStore& spectra, Spectrum& spectrum) {
    const int first = spectra.slab_first_channel;
    const int last = spectra.slab_last_channel;
    if (first > last) return;
    const auto channels = spectrum.first(static_cast<std::size_t>(last) + 1);
    const auto counts = spectra.slab_contribution.reached_values();
    for (int c = first; c <= last; ++c) channels[c] += counts[c];
}

void add_to_layer_spectra(const SlabTable& slabs, int slab_index, SpectrumStore& spectra) {
    const int layers = std::min(slabs.layer_count, kMaxLayerSpectra);
    for (int layer = 0; layer < layers; ++layer) {
        const LayerRange& range = slabs.layers[layer];
        if (slab_index >= range.first_slab && slab_index < range.end_slab) {
            add_contribution(spectra, spectra.layer[layer]);
        }
    }
}

const Sigma0Table& sigma0_table(RunPhysics& physics, const DataFileLocator& files) {
    if (!physics.sigma0) physics.sigma0 = Sigma0Table::read(files);
    return *physics.sigma0;
}

}  // namespace

RunTableLookups make_run_table_lookups(SplineTableStore& store, const DataFileLocator& files,
                                       std::ostream& log) {
    RunTableLookups lookups;
    lookups.tables = [&store, &files, &log](std::string_view name, double x) {
        return table_spline(store, files, name, x, log);
    };
    lookups.helium_fraction = [&store, &files, &log](double speed_1e8_cm_per_s) {
        return table_spline(store, files, kHeliumFractionTable, speed_1e8_cm_per_s, log);
    };
    return lookups;
}

SlabPassSettings make_slab_pass_settings(const EngineState& state) {
    SlabPassSettings settings;
    const DetectorSetup& detector = state.detector;
    PeakSynthesisSettings& peak = settings.peak;
    peak.mode = state.options.mode;
    peak.shape = state.options.peak_shape;
    peak.straggling_model = detector.straggling_model;
    peak.straggling_ratio = detector.straggling_ratio;
    peak.emg_ratio = detector.emg_ratio;
    peak.resolution = detector.effective_resolution;
    peak.projectile_z1 = state.beam.z1;
    peak.projectile_mass_amu = state.beam.m1_amu;
    peak.incident_angle_rad = state.beam.incident_angle_rad;

    settings.cross_section = state.options.cross_section;
    settings.charge = state.options.charge;
    settings.ion = ProjectileIon{state.beam.z1, state.beam.m1_amu};
    settings.cutoff_eV = detector.cutoff_energy_keV * kEvPerKev;
    settings.layer_by_layer = state.options.layer_by_layer;
    return settings;
}

namespace {

// The cross section of the slab's isotope at the energy of its upper
// boundary: the evaluated one where it has a value, else the model.
double slab_cross_section(const EngineState& state, const ElementColumn& column,
                          const IsotopeExit& exit, double energy_eV,
                          const SlabPassSettings& settings, const SlabPassRun& run) {
    if (exit.evaluated == nullptr) {
        return cross_section(state.beam.z1, column.z, state.beam.m1_amu, exit.isotope.mass_amu,
                             energy_eV, exit.scattering_angle_rad, settings.cross_section,
                             run.lookups.tables);
    }
    if (const std::optional<double> evaluated = exit.evaluated->sigma_barn_per_sr(energy_eV)) {
        return *evaluated;
    }
    return model_cross_section(state.beam.z1, column.z, state.beam.m1_amu, exit.isotope.mass_amu,
                               energy_eV, exit.scattering_angle_rad, settings.cross_section);
}

}  // namespace

void run_slab_pass(EngineState& state, const IsotopeExit& exit, const SlabPassRun& run,
                   ColumnSpectra& column_spectra) {
    RunPhysics& physics = state.physics;
    SpectrumStore& spectra = state.spectra;
    const SlabPassSettings& settings = run.settings;
    const ElementColumn& column = state.columns[exit.column_index];
    const int j = exit.column_index;
    const ChargeExchangeCoefficients exchange{
        column.equilibrium_ion_fraction, column.initial_ion_fraction,
        column.capture_cross_section_1e15_cm2, column.exchange_region_1e15_atoms_cm2};
    const double first_slab_exit_keV = physics.exit.energy_eV[0] * kKevPerEv;
    const std::span<const double, kChannelBoundaryCount> boundaries(
        state.energy_scale.boundary_energy_eV);
    const std::span<double, kChannelCount> buffer(
        spectra.slab_contribution.first(kChannelCount).data(), kChannelCount);

    clear_isotope_layer_buffer(spectra);
    for (int index = 0; index < state.slabs.slab_count; ++index) {
        const Slab& slab = state.slabs.slabs[index];
        const double fraction = slab.composition[j];
        const double exit_eV = physics.exit.energy_eV[index];
        if (fraction == 0.0 || exit_eV <= settings.cutoff_eV) continue;
        const int slab_number = index + 1;

        const double scattering_energy_eV = physics.incident.energy_eV[index];
        SlabPeakInputs peak;
        peak.slab_index = slab_number;
        peak.target_z2 = column.z;
        peak.isotope_abundance = exit.isotope.abundance;
        peak.slab_thickness_atoms_per_cm2 = slab.thickness_atoms_cm2;
        peak.composition_fraction = fraction;
        peak.close_encounter_probability = slab.close_encounter[j];
        peak.asymmetry_factor = slab.asymmetry[j];
        peak.emergent_energy_ev = exit_eV;
        peak.variance_lindhard_scharff_ev2 = physics.exit.variance_lindhard_scharff_eV2[index];
        peak.variance_bohr_ev2 = physics.exit.variance_bohr_eV2[index];
        peak.cross_section_barn_per_sr =
            slab_cross_section(state, column, exit, scattering_energy_eV, settings, run);
        const SlabExitState slab_exit{physics.exit_path_length_1e15_atoms_cm2[index],
                                      exit_eV * kKevPerEv, first_slab_exit_keV};
        peak.ion_fraction = ion_fraction(settings.charge, exchange, settings.ion, slab_exit,
                                         run.lookups.helium_fraction);
        peak.yield_factor = exit.sub_angle.yield_factor;

        print_slab_progress_line(run.log, slab_number, column.z, exit.isotope.mass_amu,
                                 exit.isotope.abundance, exit_eV);
        const SlabContribution contribution = slab_contribution(
            settings.peak, peak, boundaries, sigma0_table(physics, run.files), buffer, run.log);
        spectra.slab_first_channel = contribution.first_channel;
        spectra.slab_last_channel = contribution.last_channel;

        add_contribution(spectra, spectra.element[j]);
        if (!settings.layer_by_layer) continue;
        add_to_layer_spectra(state.slabs, index, spectra);
        // A layer's block starts at its first slab when that slab is
        // processed; otherwise its counts join the block of the layer before.
        if (is_first_slab_of_layer(state.slabs, index))
            flush_isotope_layer_buffer(state, column_spectra);
        add_slab_to_isotope_layer_buffer(spectra);
    }
    finish_isotope_layer_buffer(state, column_spectra);
}

}  // namespace sintrel
