#pragma once

#include <vector>

namespace sintrel {

// The time steps of the diffusion of the slab stack. Time runs in whole units
// from 1 to the total time G, in decades of growing steps (1 to 9 by 1, 10 to
// 99 by 10, ..., from 10^7 on by 10^7), so that the first steps resolve a
// sharp interface and the later ones, on a smooth profile, go fast.
//
// G is chosen so that a step of one unit moves a fifth of the thinnest slab:
// with r = Dmax / max(0.2, thinnest slab) (both in 1E15 atoms/cm2),
// G = trunc(r^2 / 0.2 / (4 pi)) + 1, and a slab of diffusion length D gets the
// coefficient k = D^2 / (4 pi) / G x step per time step, in (1E15 atoms/cm2)^2.
// Over the whole schedule a slab's coefficients add up to about D^2 / (4 pi).

struct DiffusionDecade {
    double first_time = 0.0;  // s
    double last_time = 0.0;   // e
    double time_step = 0.0;   // delta

    // trunc((e + delta - s) / delta): the steps of this decade.
    double step_count() const;
};

struct DiffusionSchedule {
    double total_time = 1.0;  // G
    std::vector<DiffusionDecade> decades;

    // k of a slab in one step of the decade, in (atoms/cm2)^2, for its
    // diffusion length in 1E15 atoms/cm2.
    double coefficient_atoms2_cm4(double diffusion_1e15_atoms_cm2,
                                  const DiffusionDecade& decade) const;
};

// The schedule for the thinnest slab and the largest diffusion length of the
// stack (both in 1E15 atoms/cm2; a negative largest length counts as 0). The
// last decade used is the first whose end exceeds G, and it ends at G; from
// 10^7 on the eighth decade runs to G.
DiffusionSchedule diffusion_schedule(double thinnest_slab_1e15_atoms_cm2,
                                     double largest_diffusion_1e15_atoms_cm2);

}  // namespace sintrel
