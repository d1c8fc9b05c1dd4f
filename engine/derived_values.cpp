#include "engine/derived_values.h"

#include <numeric>

#include "engine/engine_stop.h"
#include "engine/input_units.h"
#include "engine/option_choices.h"
#include "engine/physics/sub_angles.h"

namespace sintrel {

namespace {

void set_beam_geometry(BeamSetup& beam) {
    if (beam.incident_angle_rad + beam.emergent_angle_rad < 0.0) {
        beam.incident_angle_rad = -beam.incident_angle_rad;
        beam.emergent_angle_rad = -beam.emergent_angle_rad;
    }
    beam.scattering_angle_rad =
        kStraightAngleRad - beam.emergent_angle_rad - beam.incident_angle_rad;
}

bool any_diffusion(const SlabTable& table) {
    for (int slab = 0; slab < table.slab_count; ++slab) {
        if (table.slabs[slab].diffusion_1e15_atoms_cm2 > 0.0) return true;
    }
    return false;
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

void derive_input_values(EngineState& state) {
    // The close-encounter files (-in, -out) replace the target and the beam
    // geometry at this point; their reader is not part of this engine yet.
    if (!(state.files.close_encounter_in == "NULL")) {
        throw EngineStop(
            {"Close-encounter probability files (-in, -out) are not supported by this "
             "version of the engine"});
    }
    set_beam_geometry(state.beam);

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
    state.sub_angles = build_sub_angles(solid_angle_treatment(state.options), geometry);

    normalise_compositions(state.slabs);

    // Diffusion through the slab stack runs here; its solver is not part of
    // this engine yet, and layers with a diffusion value would stay sharp.
    if (any_diffusion(state.slabs)) {
        throw EngineStop(
            {"Diffusion between layers is not supported by this version of the engine"});
    }
}

}  // namespace sintrel
