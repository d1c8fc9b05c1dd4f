#include "engine/slab_measures.h"
#include "engine/units_and_constants.h"

#include <cmath>
#include <limits>

namespace sintrel {

double slab_mean_mass_amu(const std::array<ElementColumn, kMaxColumns>& columns, const Slab& slab) {
    double mean_mass_amu = 0.0;
    for (int column = 0; column < kMaxColumns; ++column) {
        double column_mass_amu = 0.0;
        for (const Isotope& isotope : columns[column].isotopes) {
            column_mass_amu += isotope.mass_amu * isotope.abundance;
        }
        mean_mass_amu += slab.composition[column] * column_mass_amu;
    }
    return mean_mass_amu;
}

double slab_atom_density_per_cm3(double density_g_cm3, double mean_mass_amu) {
    if (mean_mass_amu == 0.0) return std::numeric_limits<double>::infinity();
    return density_g_cm3 / (mean_mass_amu * kGramsPerAmu);
}

double slab_thickness_angstrom(double thickness_atoms_cm2, double density_g_cm3,
                               double mean_mass_amu) {
    if (!(density_g_cm3 > 0.0)) return 0.0;
    // thickness / n with n = density / (M x g/amu), written without forming n
    // so that a slab of mass 0 gives 0 rather than 0 / infinity.
    const double thickness_cm = thickness_atoms_cm2 * mean_mass_amu * kGramsPerAmu / density_g_cm3;
    return thickness_cm / kCentimetresPerAngstrom;
}

SlabValues slab_thicknesses_angstrom(const std::array<ElementColumn, kMaxColumns>& columns,
                                     const SlabTable& table) {
    SlabValues thicknesses{};
    for (int index = 0; index < table.slab_count; ++index) {
        const Slab& slab = table.slabs[index];
        thicknesses[index] = slab_thickness_angstrom(slab.thickness_atoms_cm2, slab.density_g_cm3,
                                                     slab_mean_mass_amu(columns, slab));
    }
    return thicknesses;
}

}  // namespace sintrel
