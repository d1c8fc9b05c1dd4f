#pragma once

#include <array>

#include "engine/engine_state.h"

namespace sintrel {

// Mean atomic mass of a slab (amu): the composition-weighted sum over the
// columns of each column's sum of isotope mass times abundance. A slab with
// no composition, or before the isotopes are expanded, has mass 0.
double slab_mean_mass_amu(const std::array<ElementColumn, kMaxColumns>& columns, const Slab& slab);

// Atom density (atoms/cm3) = density / (mean mass x g/amu). Infinite for a
// slab of mass 0, 0 for a slab of density 0; only for the record, the depth
// in Angstrom below uses slab_thickness_angstrom.
double slab_atom_density_per_cm3(double density_g_cm3, double mean_mass_amu);

// Thickness of a slab in Angstrom: areal thickness over atom density. A slab
// whose density is not positive has no length along the depth axis: it
// counts as 0 Angstrom (instead of an infinite thickness that would make
// every depth below it infinite). A slab of mass 0 is 0 Angstrom as well.
double slab_thickness_angstrom(double thickness_atoms_cm2, double density_g_cm3,
                               double mean_mass_amu);

// The Angstrom thickness of every slab of the table (index = slab index,
// entries past slab_count are 0).
using SlabValues = std::array<double, kMaxSlabs>;
SlabValues slab_thicknesses_angstrom(const std::array<ElementColumn, kMaxColumns>& columns,
                                     const SlabTable& table);

}  // namespace sintrel
