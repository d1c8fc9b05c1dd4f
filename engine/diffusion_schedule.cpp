#include "engine/diffusion_schedule.h"

#include <algorithm>
#include <cmath>

#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

// The factor 1/4 that, with the schedule's pi (kLegacyPi_3_1415), turns a
// diffusion length L into the time integral of the diffusivity, L^2 / (4 pi).
constexpr double kScheduleQuarter = 0.25;
// A one-unit step moves this fraction of the squared thinnest slab.
constexpr double kFirstStepMeshRatio = 0.2;
// Slabs thinner than this (1E15 atoms/cm2) do not shorten the first step further.
constexpr double kThinnestSlabCounted_1e15 = 0.2;
// Decades of the time axis: 1 .. 9, 10 .. 99, ..., and from 10^7 to G.
constexpr int kDecadeCount = 8;

}  // namespace

double DiffusionDecade::step_count() const {
    return std::trunc((last_time + time_step - first_time) / time_step);
}

double DiffusionSchedule::coefficient_atoms2_cm4(double diffusion_1e15_atoms_cm2,
                                                 const DiffusionDecade& decade) const {
    const double squared_length_atoms2_cm4 = diffusion_1e15_atoms_cm2 * diffusion_1e15_atoms_cm2 *
                                             kAtomsCm2Per1e15AtomsCm2 * kAtomsCm2Per1e15AtomsCm2;
    return squared_length_atoms2_cm4 / total_time * kScheduleQuarter / kLegacyPi_3_1415 *
           decade.time_step;
}

DiffusionSchedule diffusion_schedule(double thinnest_slab_1e15_atoms_cm2,
                                     double largest_diffusion_1e15_atoms_cm2) {
    const double largest = std::max(0.0, largest_diffusion_1e15_atoms_cm2);
    const double ratio =
        largest / std::max(kThinnestSlabCounted_1e15, thinnest_slab_1e15_atoms_cm2);
    DiffusionSchedule schedule;
    schedule.total_time =
        std::trunc(ratio * ratio / kFirstStepMeshRatio * kScheduleQuarter / kLegacyPi_3_1415) + 1.0;

    double step = 1.0;
    for (int decade = 1; decade <= kDecadeCount; ++decade, step *= 10.0) {
        const double last_of_decade = 10.0 * step - 1.0;
        const bool final_decade = last_of_decade > schedule.total_time || decade == kDecadeCount;
        schedule.decades.push_back(
            {step, final_decade ? schedule.total_time : last_of_decade, step});
        if (final_decade) break;
    }
    return schedule;
}

}  // namespace sintrel
