#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "tools/datagen/icru49_fits.h"
#include "tools/datagen/nist_tables.h"

namespace sintrel::datagen {

enum class Ion { Hydrogen, Helium };

// Highest energy of the constructed tables (keV).
inline constexpr double kConstructedTopEnergyKeV = 10000.0;

// Stopping cross sections of H and He in the elements Z2 = 1..92 built from
// modern evaluations (the numbers of the tables in the slot the engine calls
// SRIM2011), all in eV/(1E15 atoms/cm2):
//
// Hydrogen, electronic: NIST PSTAR where NIST tabulates the element (up to
// 2 MeV), the ICRU-49 proton fit for the other elements (up to 1 MeV); above
// that the TRIM-95 / SRIM-2000 proton coefficients, multiplied by a factor
// that makes the curves meet and fades linearly in ln E to 1 at 10 MeV.
// Helium, electronic: NIST ASTAR where tabulated (to 10 MeV); else the
// ICRU-49 helium fit up to 2 MeV, above it the hydrogen value at equal speed
// times 4 and the ZBL helium effective-charge fraction, joined the same way.
// Below the lowest tabulated energy the electronic stopping is proportional
// to the speed. Nuclear: ZBL universal with the 1H / 4He atom mass and the
// element's natural atomic weight.
class ConstructedStopping {
public:
    explicit ConstructedStopping(const std::filesystem::path& input_dir);

    double electronic(Ion ion, int z2, double e_kev) const;
    double nuclear(Ion ion, int z2, double e_kev) const;
    double total(Ion ion, int z2, double e_kev) const {
        return electronic(ion, z2, e_kev) + nuclear(ion, z2, e_kev);
    }

    bool tabulated_by_nist(Ion ion, int z2) const;
    double atomic_weight_u(int z2) const { return atomic_weight_u_.at(z2); }

private:
    double hydrogen_electronic(int z2, double e_kev) const;
    double helium_electronic(int z2, double e_kev) const;
    double srim95_proton(int z2, double e_kev) const;

    std::map<int, double> atomic_weight_u_;
    std::map<int, Icru49Coefficients> icru49_proton_;
    std::map<int, Icru49Coefficients> icru49_helium_;
    std::map<int, std::array<double, 8>> srim95_proton_;
    std::optional<NistElementTables> pstar_;
    std::optional<NistElementTables> astar_;
};

}  // namespace sintrel::datagen
