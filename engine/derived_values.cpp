#include "engine/derived_values.h"

#include <numeric>

#include "engine/engine_stop.h"
#include "engine/input_units.h"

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

double ion_count_factor(const DetectorSetup& detector) {
    return detector.dose_uC * kCoulombPerMicrocoulomb / kElementaryChargeC *
           kBarnTimesInputThickness * detector.detection_efficiency;
}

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
    detector.ion_count_factor = ion_count_factor(detector);

    // The large solid angle (LSLDANG) divides the detector into strips here;
    // that setup is not part of this engine yet.
    if (solid_angle_treatment(state.options) == SolidAngleTreatment::large) {
        throw EngineStop(
            {"The large solid angle (LSLDANG) is not supported by this version of the engine"});
    }
    state.sub_angles.count = 1;
    state.sub_angles.entries[0] = SubAngle{state.beam.emergent_angle_rad,
                                           detector.solid_angle_sr * detector.ion_count_factor};

    normalise_compositions(state.slabs);

    // Diffusion through the slab stack runs here; its solver is not part of
    // this engine yet, and layers with a diffusion value would stay sharp.
    if (any_diffusion(state.slabs)) {
        throw EngineStop(
            {"Diffusion between layers is not supported by this version of the engine"});
    }
}

}  // namespace sintrel
