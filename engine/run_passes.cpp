#include "engine/run_passes.h"

#include <string>
#include <vector>

#include "engine/column_pass.h"
#include "engine/element_file_stem.h"
#include "engine/fortran_format.h"
#include "engine/physics/energy_loss.h"
#include "engine/raw_data.h"
#include "engine/result_files.h"
#include "engine/run_physics_setup.h"
#include "engine/slab_pass.h"
#include "engine/total_files.h"

namespace sintrel {

namespace {

constexpr char kIncidentHeading[] = "Incident Straggling & Stoppig Calc.";
constexpr char kSlabHeading[] = "Z2,   AM2,      Avan., Layer, Emer. Energy(keV)";
constexpr char kRawEnergyFile[] = "raw.eng";

void print_free(std::ostream& log, std::string_view text) {
    log << (FreeLine() << text).str() << "\n";
}

void read_raw_data(const RunContext& context, const EngineState& state) {
    const std::filesystem::path raw_file = context.in_working_folder(state.files.raw_data.str());
    read_raw_spectrum(raw_file, state.options.mode,
                      state.energy_scale.boundary_energy_eV,
                      context.working_folder / kRawEnergyFile);
    std::vector<std::string> stems;
    for (int j = 0; j < kMaxColumns; ++j) {
        if (!state.columns[j].empty()) stems.push_back(element_file_stem(state.columns, j));
    }
    read_raw_depth(raw_file, stems, context.working_folder);
}

}  // namespace

void build_run_energy_scale(EngineState& state, std::ostream& log) {
    DetectorSetup& detector = state.detector;
    EnergyScaleInputs inputs;
    inputs.mode = state.options.mode;
    inputs.kev_per_channel = detector.kev_per_channel;
    inputs.offset_channel = detector.offset_channel;
    inputs.auto_offset_flag = detector.automatic_offset_flag;
    inputs.toroidal_voltage_kv = detector.toroidal_voltage_kV;
    inputs.voltage_ratio_kv_per_kev = detector.toroidal_voltage_per_energy_kV_per_keV;
    inputs.seconds_per_channel = detector.seconds_per_channel;
    inputs.flight_path_cm = detector.flight_path_cm;
    inputs.incident_energy_ev = state.beam.incident_energy_eV;
    inputs.projectile_mass_amu = state.beam.m1_amu;
    detector.offset_channel =
        build_energy_scale(inputs, state.energy_scale.boundary_energy_eV, log);
}

void run_simulation(const RunContext& context, EngineState& state) {
    std::ostream& log = context.log;
    build_run_energy_scale(state, log);
    if (!(state.files.raw_data == "NULL")) read_raw_data(context, state);

    print_free(log, kIncidentHeading);
    prepare_run_physics(state, context.data_files, log);
    const EnergyLossRun energy_loss = energy_loss_run(state, log);
    tabulate_target_stopping(energy_loss);
    incident_pass(energy_loss, state.physics.incident);

    log << "\n";
    print_free(log, kSlabHeading);
    const RunTableLookups lookups =
        make_run_table_lookups(state.physics.tables, context.data_files, log);
    const SlabPassSettings settings = make_slab_pass_settings(state);
    const SlabPassRun slab_pass{settings, lookups, context.data_files, log};
    const std::filesystem::path result_folder = result_folder_path(context);
    state.spectra.layer.create_layers(state.slabs.layer_count);
    for (int j = 0; j < kMaxColumns; ++j) {
        if (state.columns[j].empty()) continue;
        ColumnResultFiles files = open_column_result_files(state, j, result_folder);
        calculate_column(state, j, energy_loss, slab_pass, files);
        write_column_spectra(state, j, files);
        files.close();
    }
    write_total_files(state, result_folder);
}

}  // namespace sintrel
