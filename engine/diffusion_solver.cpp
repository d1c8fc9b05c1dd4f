#include "engine/diffusion_solver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numeric>
#include <string>

#include "engine/diffusion_chain.h"
#include "engine/diffusion_schedule.h"
#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/output_file.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kInitialDensityFile[] = "dens_ini.num";
constexpr char kFinalDensityFile[] = "dens_end.num";
// Compositions that add up to 1 within this are left without a warning.
constexpr double kCompositionSumTolerance = 0.001;

// The solver's work is the number of time steps times the slabs advanced in
// each (for every profile). Diffusion lengths far beyond the thinnest slab
// make the schedule's total time, and with it the steps of its last decade,
// grow with the square of the length: a length of 1E9 asked for about 4E10
// steps. Work beyond this many slab steps (a few seconds) is refused.
constexpr double kMaxDiffusionSlabSteps = 5.0e7;

double schedule_steps(const DiffusionSchedule& schedule) {
    double steps = 0.0;
    for (const DiffusionDecade& decade : schedule.decades) steps += decade.step_count();
    return steps;
}

void check_diffusion_work(const DiffusionSchedule& schedule, int slab_count) {
    const double steps = schedule_steps(schedule);
    const double slab_steps = steps * slab_count;
    if (slab_steps <= kMaxDiffusionSlabSteps) return;
    throw EngineStop({(FreeLine() << "Error! The diffusion needs" << steps << "time steps over"
                                  << slab_count << "slabs, more than the" << kMaxDiffusionSlabSteps
                                  << "slab steps the solver takes.")
                          .str()
                          .substr(1),
                      "Please use shorter diffusion lengths or thicker slabs."});
}

DiffusionSchedule schedule_for(const SlabTable& table) {
    double thinnest_atoms_cm2 = std::numeric_limits<double>::infinity();
    double largest_length = 0.0;
    for (int slab = 0; slab < table.slab_count; ++slab) {
        thinnest_atoms_cm2 = std::min(thinnest_atoms_cm2, table.slabs[slab].thickness_atoms_cm2);
        largest_length = std::max(largest_length, table.slabs[slab].diffusion_1e15_atoms_cm2);
    }
    return diffusion_schedule(thinnest_atoms_cm2 / kAtomsCm2Per1e15AtomsCm2, largest_length);
}

// The values of one column (or the density) of every slab, and back.
std::vector<double> profile_of(const SlabTable& table, int column) {
    std::vector<double> profile(table.slab_count);
    for (int slab = 0; slab < table.slab_count; ++slab) {
        const Slab& s = table.slabs[slab];
        profile[slab] = column < kMaxColumns ? s.composition[column] : s.density_g_cm3;
    }
    return profile;
}

void store_profile(const std::vector<double>& profile, int column, SlabTable& table) {
    for (int slab = 0; slab < table.slab_count; ++slab) {
        Slab& s = table.slabs[slab];
        (column < kMaxColumns ? s.composition[column] : s.density_g_cm3) = profile[slab];
    }
}

void write_densities(const RunContext& context, const char* file_name, const SlabTable& table) {
    write_output_file(
        context.in_working_folder(file_name), std::string("Cannot create file  ") + file_name,
        std::string("Cannot write file  ") + file_name, [&](std::ostream& out) {
            for (int slab = 0; slab < table.slab_count; ++slab) {
                out << (FreeLine() << slab + 1 << table.slabs[slab].density_g_cm3).str() << "\n";
            }
        });
}

}  // namespace

void diffuse_slab_profiles(const std::array<ElementColumn, kMaxColumns>& columns,
                           SlabTable& table) {
    if (table.slab_count < 1) return;
    // Without a diffusion length anywhere every profile stays as it is.
    bool any_diffusion = false;
    for (int slab = 0; slab < table.slab_count && !any_diffusion; ++slab) {
        any_diffusion = table.slabs[slab].diffusion_1e15_atoms_cm2 != 0.0;
    }
    if (!any_diffusion) return;
    const DiffusionSchedule schedule = schedule_for(table);
    check_diffusion_work(schedule, table.slab_count);

    // The element profiles of the non-empty columns, then the density
    // (profile index kMaxColumns).
    std::vector<int> profile_indices;
    for (int column = 0; column < kMaxColumns; ++column) {
        if (!is_empty_column(columns[column])) profile_indices.push_back(column);
    }
    profile_indices.push_back(kMaxColumns);
    std::vector<std::vector<double>> profiles;
    for (int index : profile_indices) profiles.push_back(profile_of(table, index));

    std::vector<double> thickness(table.slab_count);
    std::vector<double> coefficient(table.slab_count);
    for (int slab = 0; slab < table.slab_count; ++slab)
        thickness[slab] = table.slabs[slab].thickness_atoms_cm2;

    for (const DiffusionDecade& decade : schedule.decades) {
        for (int slab = 0; slab < table.slab_count; ++slab) {
            coefficient[slab] =
                schedule.coefficient_atoms2_cm4(table.slabs[slab].diffusion_1e15_atoms_cm2, decade);
        }
        const DiffusionChain chain(thickness, coefficient);
        if (chain.is_still()) continue;
        for (double step = 0; step < decade.step_count(); ++step) {
            for (std::vector<double>& profile : profiles) chain.advance(profile);
        }
    }

    for (std::size_t index = 0; index < profiles.size(); ++index)
        store_profile(profiles[index], profile_indices[index], table);
}

std::vector<CompositionWarning> composition_warnings(const SlabTable& table) {
    std::vector<CompositionWarning> warnings;
    for (int slab = 0; slab < table.slab_count; ++slab) {
        const auto& composition = table.slabs[slab].composition;
        const double sum = std::accumulate(composition.begin(), composition.end(), 0.0);
        if (sum != 0.0 && std::fabs(sum - 1.0) > kCompositionSumTolerance)
            warnings.push_back({slab + 1, sum});
    }
    return warnings;
}

void diffuse_slabs(const RunContext& context, const std::array<ElementColumn, kMaxColumns>& columns,
                   SlabTable& table) {
    write_densities(context, kInitialDensityFile, table);
    diffuse_slab_profiles(columns, table);
    for (const CompositionWarning& warning : composition_warnings(table)) {
        context.log << (FreeLine() << "Warning Composition (RDATA)" << warning.slab_number
                                   << warning.composition_sum)
                           .str()
                    << "\n";
    }
    write_densities(context, kFinalDensityFile, table);
}

}  // namespace sintrel
