#include "gui/model/slab_division.h"
#include "engine/units_and_constants.h"

#include <cmath>

namespace korvane {
namespace {

using sintrel::kCentimetresPerAngstrom;
using sintrel::kEvPerKev;
using sintrel::kGramsPerAmu;
using sintrel::kLegacySlabDivisionRadiansPerDegree;
using sintrel::kPer1e15AtomsCm2;

// A slab is at most this fraction of its layer...
constexpr double kLayerFractionPerSlab = 0.05;
// ...and the ion loses at most this fraction of its energy in it.
constexpr double kEnergyFractionPerSlab = 1.0 / 1500.0;
// Counts beyond this are meaningless (the budget is 2500) and would not fit
// an integer.
constexpr double kLargestCount = 1e15;

// A quotient that should be whole but comes out a rounding error below it
// (a layer over a twentieth of itself: 19.999999999999996) still counts as
// whole.
constexpr double kWholeCountTolerance = 1e-12;

// How many whole slabs fit into the layer, at least one.
std::int64_t WholeSlabCount(double areal_density_1e15atoms_cm2, double slab_thickness) {
    const double count =
        areal_density_1e15atoms_cm2 / slab_thickness * (1.0 + kWholeCountTolerance);
    if (!(count >= 1.0)) return 1;
    if (count >= kLargestCount) return static_cast<std::int64_t>(kLargestCount);
    return static_cast<std::int64_t>(count);
}

}  // namespace

double AtomicDensity_1e15atoms_cm3(double density_g_cm3, double mean_mass_u) {
    return density_g_cm3 / (mean_mass_u * kGramsPerAmu) * kPer1e15AtomsCm2;
}

double ArealDensity_1e15atoms_cm2(double thickness_A, double density_g_cm3, double mean_mass_u) {
    return thickness_A * AtomicDensity_1e15atoms_cm3(density_g_cm3, mean_mass_u) *
           kCentimetresPerAngstrom;
}

double Thickness_A(double areal_density_1e15atoms_cm2, double density_g_cm3, double mean_mass_u) {
    return areal_density_1e15atoms_cm2 / AtomicDensity_1e15atoms_cm3(density_g_cm3, mean_mass_u) /
           kCentimetresPerAngstrom;
}

double DepthEnergyLoss_keV(double stopping_eV, const SlabBeam& beam) {
    const double path_factor =
        1.0 / std::cos(beam.theta1_deg * kLegacySlabDivisionRadiansPerDegree) +
        1.0 / std::cos(beam.theta2_deg * kLegacySlabDivisionRadiansPerDegree);
    return stopping_eV / kEvPerKev * path_factor;
}

SlabDivision DivideLayer(double areal_density_1e15atoms_cm2, double depth_energy_loss_keV,
                         double energy_keV) {
    const double by_layer = kLayerFractionPerSlab * areal_density_1e15atoms_cm2;
    const double by_energy = energy_keV / depth_energy_loss_keV * kEnergyFractionPerSlab;
    double thickness = by_layer < by_energy ? by_layer : by_energy;
    if (!(thickness >= kMinimumSlab_1e15atoms_cm2)) thickness = kMinimumSlab_1e15atoms_cm2;
    SlabDivision division;
    division.slab_count = WholeSlabCount(areal_density_1e15atoms_cm2, thickness);
    division.slab_thickness =
        areal_density_1e15atoms_cm2 / static_cast<double>(division.slab_count);
    return division;
}

}  // namespace korvane
