#include "engine/physics/silicon_proton.h"

namespace sintrel {

double silicon_proton_ratio(double proton_energy_keV, const TableLookup& tables) {
    return tables(kSiliconProtonTableName, proton_energy_keV);
}

}  // namespace sintrel
