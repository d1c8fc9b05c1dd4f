#pragma once

#include <cstdint>

// How a layer is cut into slabs for the engine: each slab thin enough that
// the ion loses only a small part of its energy in it, and at most a
// twentieth of the layer, but not thinner than a minimum.
namespace korvane {

// Slabs never get thinner than this, 1E15 atoms/cm2.
inline constexpr double kMinimumSlab_1e15atoms_cm2 = 0.2;
// The whole target is cut into at most this many slabs.
inline constexpr std::int64_t kTotalSlabLimit = 2500;

// The ion as the slab division sees it.
struct SlabBeam {
    int z1 = 0;               // atomic number of the ion
    double energy_keV = 0.0;  // incident energy
    double theta1_deg = 0.0;  // incidence angle from the surface normal
    double theta2_deg = 0.0;  // exit angle from the surface normal
};

// Atomic density of a material of density_g_cm3 and mean atomic mass, in
// 1E15 atoms/cm3.
double AtomicDensity_1e15atoms_cm3(double density_g_cm3, double mean_mass_u);

// Areal density of a layer of thickness_A, in 1E15 atoms/cm2.
double ArealDensity_1e15atoms_cm2(double thickness_A, double density_g_cm3, double mean_mass_u);

// Thickness in Å of an areal density in 1E15 atoms/cm2.
double Thickness_A(double areal_density_1e15atoms_cm2, double density_g_cm3, double mean_mass_u);

// Energy lost per 1E15 atoms/cm2 of depth on the way in and out, keV, from
// the layer's stopping in eV per 1E15 atoms/cm2.
double DepthEnergyLoss_keV(double stopping_eV, const SlabBeam& beam);

struct SlabDivision {
    double slab_thickness = 0.0;  // 1E15 atoms/cm2
    std::int64_t slab_count = 1;
};

// The slab thickness is the smaller of a twentieth of the layer and the
// depth over which the ion loses 1/1500 of its energy, at least the minimum
// slab; the count is how many whole slabs of it fit into the layer (at least
// one), and the slabs are then made equal to fill the layer exactly.
SlabDivision DivideLayer(double areal_density_1e15atoms_cm2, double depth_energy_loss_keV,
                         double energy_keV);

}  // namespace korvane
