#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/model/main_parameters.h"

// Slabs sized by the detector resolution: the sum of the slabs' peaks is
// smooth only while the energy the ion loses in one slab (on the way in and
// out) is small against the detector's FWHM, and every slab finer than that
// only costs time. The automatic division gives each layer the fewest equal
// slabs that keep this loss at or below a third of the FWHM.
namespace korvane {

// The loss in one slab may be at most this fraction of the FWHM.
inline constexpr double kResolutionFractionPerSlab = 1.0 / 3.0;

// The detector resolution FWHM in keV: the RBS resolution as typed, or in
// MEIS mode dE/E times the incident energy. Nothing when the values it
// needs are not positive numbers.
std::optional<double> DetectorResolution_keV(const MainParameters& parameters);

// A third of DetectorResolution_keV: the most a slab may cost the ion, keV.
std::optional<double> SlabEnergyLimit_keV(const MainParameters& parameters);

// The fewest equal slabs of a layer of areal_density (1E15 atoms/cm2) in
// which the ion, losing depth_energy_loss_keV per 1E15 atoms/cm2 of depth,
// loses at most slab_energy_limit_keV per slab; never slabs thinner than the
// minimum slab (the count is then the most whole minimum slabs that fit), at
// least one. A layer without atoms or stopping gets one slab.
std::int64_t ResolutionSlabCount(double areal_density_1e15atoms_cm2, double depth_energy_loss_keV,
                                 double slab_energy_limit_keV);

struct SlabBudgetFit {
    std::vector<std::int64_t> counts;  // per layer, from the surface
    std::int64_t wanted_total = 0;     // the sum of the counts asked for
    bool scaled = false;               // the budget bound: counts were scaled down
};

// The counts asked for, or, when their sum exceeds `budget`, each scaled by
// budget / sum and truncated, at least one per layer.
SlabBudgetFit FitSlabBudget(const std::vector<std::int64_t>& wanted, std::int64_t budget);

}  // namespace korvane
