#pragma once

#include <array>
#include <vector>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Relaxes the slab stack by diffusion: every element profile of a non-empty
// column, and the density profile, spread through the slabs by the diffusion
// lengths of the slabs (diffusion_1e15_atoms_cm2), in the Crank-Nicolson time
// steps of diffusion_schedule. The amount sum(t * x) of every element is kept.
// Without diffusion lengths nothing changes. Compositions are not normalised
// again. Throws EngineStop when the schedule would take more than 5E7 slab
// steps (time steps times slabs), before any profile changes.
void diffuse_slab_profiles(const std::array<ElementColumn, kMaxColumns>& columns, SlabTable& table);

// A slab whose compositions do not add up to 1 (the sum is not 0 and differs
// from 1 by more than 0.001).
struct CompositionWarning {
    int slab_number = 0;  // counted from 1
    double composition_sum = 0.0;
};
std::vector<CompositionWarning> composition_warnings(const SlabTable& table);

// The diffusion step of a run: writes the densities before ("dens_ini.num")
// and after ("dens_end.num") into the working folder, one line per slab with
// its number and density (g/cm3), relaxes the stack, and logs a
// "Warning Composition (RDATA)" line for every slab whose compositions no
// longer add up to 1. Throws EngineStop when a file cannot be written.
void diffuse_slabs(const RunContext& context, const std::array<ElementColumn, kMaxColumns>& columns,
                   SlabTable& table);

}  // namespace sintrel
