#include "engine/depth_profiles.h"

#include "engine/slab_measures.h"
#include "engine/units_and_constants.h"

namespace sintrel {

DepthProfiles depth_profiles_of(const EngineState& state) {
    const SlabTable& table = state.slabs;
    const SlabValues thicknesses_angstrom = slab_thicknesses_angstrom(state.columns, table);
    DepthProfiles profiles;
    const auto slabs = static_cast<std::size_t>(table.slab_count);
    profiles.middle_depth_1e15_atoms_cm2.reserve(slabs);
    profiles.top_depth_angstrom.reserve(slabs);
    profiles.thickness_1e15_atoms_cm2.reserve(slabs);
    double depth_above_1e15_atoms_cm2 = 0.0;
    double depth_above_angstrom = 0.0;
    for (int index = 0; index < table.slab_count; ++index) {
        const double thickness_1e15 =
            table.slabs[index].thickness_atoms_cm2 / kAtomsCm2Per1e15AtomsCm2;
        profiles.thickness_1e15_atoms_cm2.push_back(thickness_1e15);
        profiles.middle_depth_1e15_atoms_cm2.push_back(depth_above_1e15_atoms_cm2 +
                                                       0.5 * thickness_1e15);
        profiles.top_depth_angstrom.push_back(depth_above_angstrom);
        depth_above_1e15_atoms_cm2 += thickness_1e15;
        depth_above_angstrom += thicknesses_angstrom[index];
    }
    for (int j = 0; j < kMaxColumns; ++j) {
        if (is_empty_column(state.columns[j])) continue;
        std::vector<double>& composition = profiles.composition.emplace_back();
        std::vector<double>& close_encounter = profiles.close_encounter.emplace_back();
        for (int index = 0; index < table.slab_count; ++index) {
            composition.push_back(table.slabs[index].composition[j]);
            close_encounter.push_back(table.slabs[index].close_encounter[j]);
        }
    }
    return profiles;
}

}  // namespace sintrel
