#pragma once

#include <array>

#include "engine/engine_limits.h"
#include "engine/lazy_array.h"

namespace sintrel {

// The arrays the energy-loss passes fill. Slabs count from 1 in the names of
// the physics (slab k lies between boundaries k - 1 and k, boundary 0 is the
// surface); in code index k of a boundary array is boundary k, index k - 1 of
// a slab array is slab k. Energies in eV, variances in eV^2. The arrays are
// sized for the largest target; the passes fill and read only the entries of
// the run's slabs (the rest stay 0).

// The ion on its way in, at every slab boundary.
struct IncidentPath {
    LazyArray<double, kMaxSlabs + 1> energy_eV;
    LazyArray<double, kMaxSlabs + 1> variance_lindhard_scharff_eV2;
    LazyArray<double, kMaxSlabs + 1> variance_bohr_eV2;
};

// The ion on its way out, for one isotope and one detector sub-angle: at the
// detector after scattering at boundary k ("SURFACE", index k = 0 .. n) and
// after scattering in the middle of slab k ("HALF", index k - 1).
struct EmergentSets {
    LazyArray<double, kMaxSlabs + 1> surface_energy_eV;
    LazyArray<double, kMaxSlabs + 1> surface_variance_lindhard_scharff_eV2;
    LazyArray<double, kMaxSlabs + 1> surface_variance_bohr_eV2;
    LazyArray<double, kMaxSlabs> half_energy_eV;
    LazyArray<double, kMaxSlabs> half_variance_lindhard_scharff_eV2;
    LazyArray<double, kMaxSlabs> half_variance_bohr_eV2;
};

// The emergent energy and variances of every slab (index k - 1 for slab k)
// as the spectrum synthesis uses them: the SURFACE or the HALF set.
struct SlabExitValues {
    LazyArray<double, kMaxSlabs> energy_eV;
    LazyArray<double, kMaxSlabs> variance_lindhard_scharff_eV2;
    LazyArray<double, kMaxSlabs> variance_bohr_eV2;
};

// Runs of identical neighbouring slabs (same thickness, same fractions),
// which the MEAN walk crosses in at most a fixed number of steps. Runs count
// from 1; index k - 1 is slab k, index r - 1 run r.
struct SlabRuns {
    LazyArray<int, kMaxSlabs> run_of_slab;
    LazyArray<int, kMaxSlabs> position_in_run;  // 1 for the run's first slab
    LazyArray<int, kMaxSlabs> last_slab_of_run;
    int run_count = 0;
};

}  // namespace sintrel
