#pragma once

#include <vector>

#include "engine/engine_state.h"

namespace sintrel {

// The target a run simulated, slab by slab after diffusion: where each slab
// lies and what it holds. Depths are measured from the surface; a slab
// without a positive density adds no length in Angstrom.
struct DepthProfiles {
    std::vector<double> middle_depth_1e15_atoms_cm2;  // of each slab's middle
    std::vector<double> top_depth_angstrom;           // of each slab's top
    std::vector<double> thickness_1e15_atoms_cm2;
    // Per non-empty element column, in column order (as RunResult::columns):
    // the atom fraction and the close-encounter probability of each slab.
    std::vector<std::vector<double>> composition;
    std::vector<std::vector<double>> close_encounter;
};

// The profiles of the run state's slab table.
DepthProfiles depth_profiles_of(const EngineState& state);

}  // namespace sintrel
