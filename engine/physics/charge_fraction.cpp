#include "engine/physics/charge_fraction.h"
#include "engine/units_and_constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sintrel {
namespace {

// Proton ion fraction fit.
constexpr double kProtonFractionLimit = 0.94711;
constexpr double kProtonFractionAmplitude = 0.60883;
constexpr double kProtonFractionEnergyShiftKev = 17.63145;
constexpr double kProtonFractionEnergyScaleKev = 54.2469;

// Beyond this exit path (1E15 atoms/cm2) the charge state is at equilibrium.
constexpr double kEquilibriumPathLength = 50.0;

std::string_view without_trailing_blanks(std::string_view word) {
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    return word;
}

}  // namespace

ChargeTreatment charge_treatment_from_word(std::string_view word) {
    word = without_trailing_blanks(word);
    if (word == "EXCON") return ChargeTreatment::ChargeExchange;
    if (word == "FFIX") return ChargeTreatment::FixedFraction;
    if (word == "FENG") return ChargeTreatment::EnergyDependent;
    return ChargeTreatment::AllCharged;
}

double proton_ion_fraction(double energy_kev) {
    return kProtonFractionLimit -
           kProtonFractionAmplitude * std::exp(-(energy_kev - kProtonFractionEnergyShiftKev) /
                                               kProtonFractionEnergyScaleKev);
}

double helium_speed_1e8_cm_per_s(double energy_kev) {
    if (!(energy_kev > 0.0)) return 0.0;
    return std::sqrt(2.0 * energy_kev * kEvPerKev * kErgPerElectronVolt / kHeliumMeanAtomMass_g) /
           kCmPerSecondPer1e8CmPerSecond;
}

double helium_ion_fraction(double energy_kev, const HeliumFractionBySpeed& helium_fraction) {
    if (!(energy_kev > 0.0)) return 0.0;
    return helium_fraction(helium_speed_1e8_cm_per_s(energy_kev));
}

double energy_rule_ion_fraction(const ProjectileIon& ion, double energy_kev,
                                const HeliumFractionBySpeed& helium_fraction) {
    double fraction = 0.0;
    if (ion.z1 == 1.0) {
        fraction = proton_ion_fraction(energy_kev);
    } else if (ion.z1 == 2.0) {
        fraction = helium_ion_fraction(energy_kev, helium_fraction);
    } else if (ion.mass_amu > 0.0) {
        fraction =
            helium_ion_fraction(energy_kev * kHeliumMeanMass_amu / ion.mass_amu, helium_fraction);
    }
    if (!(fraction > 0.0)) return 0.0;
    return std::min(fraction, 1.0);
}

void exit_path_lengths(double exchange_region_1e15_atoms_per_cm2,
                       std::span<const double> slab_thickness_atoms_per_cm2,
                       double emergent_angle_rad,
                       std::span<double> path_length_1e15_atoms_per_cm2) {
    const std::size_t count =
        std::min(slab_thickness_atoms_per_cm2.size(), path_length_1e15_atoms_per_cm2.size());
    if (count == 0) return;
    const double cos_exit = std::cos(emergent_angle_rad);
    if (!(cos_exit > 0.0)) {
        std::fill_n(path_length_1e15_atoms_per_cm2.begin(), count,
                    std::numeric_limits<double>::max());
        return;
    }
    const double first_half = 0.5 * slab_thickness_atoms_per_cm2[0] * kPer1e15AtomsCm2;
    path_length_1e15_atoms_per_cm2[0] = exchange_region_1e15_atoms_per_cm2 / cos_exit;
    double depth_before_slab = slab_thickness_atoms_per_cm2[0] * kPer1e15AtomsCm2;
    for (std::size_t m = 1; m < count; ++m) {
        const double thickness = slab_thickness_atoms_per_cm2[m] * kPer1e15AtomsCm2;
        path_length_1e15_atoms_per_cm2[m] = (exchange_region_1e15_atoms_per_cm2 +
                                             depth_before_slab - first_half + 0.5 * thickness) /
                                            cos_exit;
        depth_before_slab += thickness;
    }
}

double charge_exchange_fraction(const ChargeExchangeCoefficients& column,
                                double exit_path_length_1e15_atoms_per_cm2) {
    const double equilibrium = column.equilibrium_fraction;
    if (!(exit_path_length_1e15_atoms_per_cm2 < kEquilibriumPathLength) || equilibrium == 1.0) {
        return equilibrium;
    }
    // Exchange cross sections and fractions outside their physical range
    // (Feq > 1, sigma_c < 0) would make the approach grow without bound.
    const double exchanges =
        std::max(0.0, column.capture_cross_section_1e15_cm2 * exit_path_length_1e15_atoms_per_cm2 /
                          (1.0 - equilibrium));
    return equilibrium + (column.initial_fraction - equilibrium) * std::exp(-exchanges);
}

double ion_fraction(ChargeTreatment treatment, const ChargeExchangeCoefficients& column,
                    const ProjectileIon& ion, const SlabExitState& slab,
                    const HeliumFractionBySpeed& helium_fraction) {
    switch (treatment) {
        case ChargeTreatment::FixedFraction:
            return column.equilibrium_fraction;
        case ChargeTreatment::EnergyDependent:
            return energy_rule_ion_fraction(ion, slab.emergent_energy_kev, helium_fraction);
        case ChargeTreatment::ChargeExchange: {
            const double exchanged =
                charge_exchange_fraction(column, slab.exit_path_length_1e15_atoms_per_cm2);
            const double reference =
                energy_rule_ion_fraction(ion, slab.first_slab_emergent_energy_kev, helium_fraction);
            double fraction = exchanged;
            if (reference > 0.0) {
                fraction *=
                    energy_rule_ion_fraction(ion, slab.emergent_energy_kev, helium_fraction) /
                    reference;
            }
            return std::clamp(fraction, 0.0, 1.0);
        }
        case ChargeTreatment::AllCharged:
            return 1.0;
    }
    return 1.0;
}

}  // namespace sintrel
