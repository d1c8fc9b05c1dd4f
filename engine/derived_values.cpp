#include "engine/derived_values.h"

#include <numeric>

#include "engine/diffusion_solver.h"
#include "engine/fortran_format.h"
#include "engine/pcl_files.h"
#include "engine/physics/sub_angles.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

void set_scattering_angle(BeamSetup& beam) {
    beam.scattering_angle_rad =
        kLegacyStraightAngle_rad - beam.emergent_angle_rad - beam.incident_angle_rad;
}

void flip_negative_geometry(BeamSetup& beam) {
    if (beam.incident_angle_rad + beam.emergent_angle_rad < 0.0) {
        beam.incident_angle_rad = -beam.incident_angle_rad;
        beam.emergent_angle_rad = -beam.emergent_angle_rad;
    }
}

}  // namespace

void normalise_compositions(SlabTable& table) {
    for (int index = 0; index < table.slab_count; ++index) {
        auto& composition = table.slabs[index].composition;
        const double sum = std::accumulate(composition.begin(), composition.end(), 0.0);
        if (sum == 0.0) continue;
        for (double& fraction : composition) fraction /= sum;
    }
}

void apply_input_geometry(const RunContext& context, EngineState& state) {
    // The close-encounter files (-in, -out) replace the target, and with a
    // direction header the energy and the beam geometry, whose sign rules
    // they apply themselves.
    if (!(state.files.close_encounter_in == "NULL")) {
        read_pcl_files(context, state);
    } else {
        flip_negative_geometry(state.beam);
    }
}

void derive_run_values(EngineState& state, std::ostream& log) {
    set_scattering_angle(state.beam);

    DetectorSetup& detector = state.detector;
    detector.ion_count_factor = ion_count_factor(detector.dose_uC, detector.detection_efficiency);

    // One point detector, or the strips of a large detector (LSLDANG).
    DetectorGeometry geometry;
    geometry.incident_angle_rad = state.beam.incident_angle_rad;
    geometry.emergent_angle_rad = state.beam.emergent_angle_rad;
    geometry.sample_detector_distance = detector.sample_detector_distance_mm;
    geometry.detector_radius = detector.detector_radius_mm;
    geometry.solid_angle_sr = detector.solid_angle_sr;
    geometry.ion_count_factor = detector.ion_count_factor;
    state.sub_angles = build_sub_angles(state.options.solid_angle, geometry);

    normalise_compositions(state.slabs);

    diffuse_slab_profiles(state.columns, state.slabs);
    for (const CompositionWarning& warning : composition_warnings(state.slabs)) {
        log << (FreeLine() << "Warning Composition (RDATA)" << warning.slab_number
                           << warning.composition_sum)
                   .str()
            << "\n";
    }
}

}  // namespace sintrel
