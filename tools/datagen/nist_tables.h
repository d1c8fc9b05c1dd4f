#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "tools/datagen/monotone_cubic.h"

namespace sintrel::datagen {

// NIST PSTAR or ASTAR electronic stopping of the elements NIST tabulates,
// converted to eV/(1E15 atoms/cm2) and interpolated in log-log space.
class NistElementTables {
public:
    // path: table "E[keV] S(Z_1) S(Z_2) ..." in MeV cm2/g with the Z list in
    // the comment line "... Z2 = 1(H) 2(He) ..."; atomic_weight_u(z) converts
    // mass stopping to stopping per atom.
    NistElementTables(const std::filesystem::path& path,
                      const std::map<int, double>& atomic_weight_u);

    bool has(int z2) const { return tables_.count(z2) != 0; }
    double first_energy_kev() const { return first_energy_kev_; }
    double last_energy_kev() const { return last_energy_kev_; }

    // Electronic stopping at e_kev (first_energy_kev <= e_kev <= last_energy_kev);
    // below the first energy the first value scaled with sqrt(E / E_first).
    double stopping(int z2, double e_kev) const;

private:
    std::map<int, MonotoneCubic> tables_;  // ln E -> ln S
    double first_energy_kev_ = 0.0;
    double last_energy_kev_ = 0.0;
};

}  // namespace sintrel::datagen
