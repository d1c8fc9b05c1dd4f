#include "engine/run_passes.h"

namespace sintrel {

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

}  // namespace sintrel
