#include "tools/datagen/constructed_stopping.h"

#include <cmath>
#include <stdexcept>

#include "engine/units_and_constants.h"
#include "tools/datagen/element_symbols.h"
#include "tools/datagen/nuclear_stopping.h"
#include "tools/datagen/numeric_table.h"
#include "tools/datagen/ziegler77_files.h"

namespace sintrel::datagen {

namespace {

// Where the low-energy evaluations hand over to the high-energy ones (keV).
constexpr double kIcru49ProtonTopKeV = 1000.0;
constexpr double kIcru49HeliumTopKeV = 2000.0;

// SCOEF.95A columns (0-based): natural atomic weight.
constexpr std::size_t kScoefColumns = 16;
constexpr std::size_t kScoefAtomicWeight = 3;

// Coefficient input "Z2 A1..A8 M2 N VF LFCTR".
constexpr std::size_t kZblFormColumns = 13;

double parallel(double low, double high) {
    return low * high / (low + high);
}

// Factor that carries a high-energy curve onto a low-energy one at e_join
// (ratio join_ratio there) and fades linearly in ln E to 1 at the top.
double join_factor(double e_kev, double e_join_kev, double join_ratio) {
    if (e_kev >= kConstructedTopEnergyKeV) return 1.0;
    const double weight = std::log(kConstructedTopEnergyKeV / e_kev) /
                          std::log(kConstructedTopEnergyKeV / e_join_kev);
    return 1.0 + (join_ratio - 1.0) * weight;
}

// Squared fractional effective charge of helium (Ziegler, Biersack and
// Littmark 1985) at e keV/amu (e >= 1) in element z2.
double zbl_helium_effective_charge_squared(int z2, double e_kev_per_amu) {
    const double b = std::log(e_kev_per_amu);
    const double a =
        0.2865 + b * (0.1266 + b * (-0.001429 + b * (0.02402 + b * (-0.01135 + b * 0.001475))));
    const double h = 1.0 - std::exp(-std::min(30.0, a));
    const double g = 1.0 + (0.007 + 0.00005 * z2) * std::exp(-std::pow(7.6 - std::max(0.0, b), 2));
    return h * g * g;
}

}  // namespace

ConstructedStopping::ConstructedStopping(const std::filesystem::path& input_dir) {
    for (const NumericRow& r :
         read_numeric_rows(input_dir / "srim95" / "SCOEF.95A.numeric", kScoefColumns)) {
        const int z = static_cast<int>(r[0]);
        if (z >= 1 && z <= kLastElementZ) atomic_weight_u_[z] = r[kScoefAtomicWeight];
    }
    const std::filesystem::path icru = input_dir / "icru49-nist";
    icru49_proton_ = load_icru49_coefficients(icru / "ICRU49_proton_coefficients.dat");
    icru49_helium_ = load_icru49_coefficients(icru / "ICRU49_helium_coefficients.dat");
    for (const NumericRow& r : read_numeric_rows(
             input_dir / "srim95" / "srim95_proton_coefficients.txt", kZblFormColumns)) {
        std::array<double, 8> a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = r[1 + i];
        srim95_proton_[static_cast<int>(r[0])] = a;
    }
    pstar_.emplace(icru / "PSTAR_H_elements_MeVcm2g.dat", atomic_weight_u_);
    astar_.emplace(icru / "ASTAR_He_elements_MeVcm2g.dat", atomic_weight_u_);
    if (atomic_weight_u_.size() != static_cast<std::size_t>(kLastElementZ) ||
        srim95_proton_.size() != static_cast<std::size_t>(kLastElementZ)) {
        throw std::runtime_error("stopping inputs do not cover Z2 = 1..92");
    }
}

bool ConstructedStopping::tabulated_by_nist(Ion ion, int z2) const {
    return ion == Ion::Hydrogen ? pstar_->has(z2) : astar_->has(z2);
}

double ConstructedStopping::srim95_proton(int z2, double e_kev) const {
    const std::array<double, 8>& a = srim95_proton_.at(z2);
    const double e = e_kev / kProtonMass_amu;
    const double low = a[0] * std::pow(e, a[1]) + a[2] * std::pow(e, a[3]);
    const double high = a[4] / std::pow(e, a[5]) * std::log(a[6] / e + a[7] * e);
    return parallel(low, high);
}

double ConstructedStopping::hydrogen_electronic(int z2, double e_kev) const {
    const bool nist = pstar_->has(z2);
    const double top_kev = nist ? pstar_->last_energy_kev() : kIcru49ProtonTopKeV;
    auto low_energy = [&](double e) {
        return nist ? pstar_->stopping(z2, e)
                    : icru49_proton_stopping(icru49_proton_.at(z2), z2, e);
    };
    if (e_kev <= top_kev) return low_energy(e_kev);
    const double join_ratio = low_energy(top_kev) / srim95_proton(z2, top_kev);
    return srim95_proton(z2, e_kev) * join_factor(e_kev, top_kev, join_ratio);
}

double ConstructedStopping::helium_electronic(int z2, double e_kev) const {
    if (astar_->has(z2)) return astar_->stopping(z2, e_kev);
    const Icru49Coefficients& fit = icru49_helium_.at(z2);
    if (e_kev <= kIcru49HeliumTopKeV) return icru49_helium_stopping(fit, e_kev);
    // Proton of equal speed (energies in the ratio of the nuclear masses),
    // times the squared effective charge of helium.
    auto scaled_from_hydrogen = [&](double e) {
        const double e_per_amu = std::max(1.0, e / kHelium4AtomMass_amu);
        const double proton_kev = e * kProtonMass_amu / kAlphaParticleMass_amu;
        return hydrogen_electronic(z2, proton_kev) * 4.0 *
               zbl_helium_effective_charge_squared(z2, e_per_amu);
    };
    const double join_ratio = icru49_helium_stopping(fit, kIcru49HeliumTopKeV) /
                              scaled_from_hydrogen(kIcru49HeliumTopKeV);
    return scaled_from_hydrogen(e_kev) * join_factor(e_kev, kIcru49HeliumTopKeV, join_ratio);
}

double ConstructedStopping::electronic(Ion ion, int z2, double e_kev) const {
    return ion == Ion::Hydrogen ? hydrogen_electronic(z2, e_kev) : helium_electronic(z2, e_kev);
}

double ConstructedStopping::nuclear(Ion ion, int z2, double e_kev) const {
    const int z1 = ion == Ion::Hydrogen ? 1 : 2;
    const double m1_u = ion == Ion::Hydrogen ? kHydrogen1AtomMass_amu : kHelium4AtomMass_amu;
    return zbl_nuclear_stopping(z1, m1_u, z2, atomic_weight_u(z2), e_kev);
}

}  // namespace sintrel::datagen
