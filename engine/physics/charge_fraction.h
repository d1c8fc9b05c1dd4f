#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace sintrel {

// Electrostatic analysers count only ions: the yield of every slab is
// multiplied by the fraction of scattered particles that leave charged.
enum class ChargeTreatment {
    ChargeExchange,   // "EXCON": approach to charge equilibrium along the exit path
    FixedFraction,    // "FFIX": the column's equilibrium fraction
    EnergyDependent,  // "FENG": the fraction at the exit energy
    AllCharged,       // any other word ("EXCOFF"): every particle counts
};

// The treatment named by an option word (trailing blanks ignored).
ChargeTreatment charge_treatment_from_word(std::string_view word);

// Charge-exchange coefficients of one element column.
struct ChargeExchangeCoefficients {
    double equilibrium_fraction = 1.0;                // Feq
    double initial_fraction = 1.0;                    // F0
    double capture_cross_section_1e15_cm2 = 0.0;      // sigma_c
    double exchange_region_1e15_atoms_per_cm2 = 0.0;  // S
};

struct ProjectileIon {
    double z1 = 0.0;
    double mass_amu = 0.0;
};

// He+ fraction at a helium speed (1E8 cm/s): the spline of the "he1.dat"
// table, 0 outside its range.
using HeliumFractionBySpeed = std::function<double(double speed_1e8_cm_per_s)>;

// Ion fraction of protons: 0.94711 - 0.60883 exp(-(E - 17.63145) / 54.2469).
double proton_ion_fraction(double energy_kev);

// Speed (1E8 cm/s) of a helium atom of kinetic energy E (keV); 0 for E <= 0.
double helium_speed_1e8_cm_per_s(double energy_kev);

// He+ fraction at energy E (keV) from the table; 0 for E <= 0.
double helium_ion_fraction(double energy_kev, const HeliumFractionBySpeed& helium_fraction);

// The energy rule g(E) of FENG and EXCON: protons by their formula, helium
// by its table, other ions as helium of the same speed (E x 4.0026 / M1).
// A fraction: results are kept within 0 and 1 (the table's spline may
// overshoot near its ends).
double energy_rule_ion_fraction(const ProjectileIon& ion, double energy_kev,
                                const HeliumFractionBySpeed& helium_fraction);

// Exit path length L(m) (1E15 atoms/cm2) from the charge-exchange region
// through the middle of every slab m: L(1) = S / cos(theta2),
// L(m) = (S + t1/2 + t2 + ... + t(m-1) + tm/2) / cos(theta2). Thicknesses
// are in atoms/cm2. An exit angle at or beyond 90 degrees never leaves the
// target: the paths are the largest finite length (charge equilibrium).
void exit_path_lengths(double exchange_region_1e15_atoms_per_cm2,
                       std::span<const double> slab_thickness_atoms_per_cm2,
                       double emergent_angle_rad, std::span<double> path_length_1e15_atoms_per_cm2);

// What the charge model needs of one slab m.
struct SlabExitState {
    double exit_path_length_1e15_atoms_per_cm2 = 0.0;  // L(m)
    double emergent_energy_kev = 0.0;                  // Ep(m)
    double first_slab_emergent_energy_kev = 0.0;       // Ep(1)
};

// Charge exchange along the exit path: Feq, approached from F0 with the
// total exchange cross section sigma_c / (1 - Feq) while L < 50.
double charge_exchange_fraction(const ChargeExchangeCoefficients& column,
                                double exit_path_length_1e15_atoms_per_cm2);

// The ion fraction f of one slab. EXCON scales the exchange result by
// g(Ep(m)) / g(Ep(1)); when the energy rule has no value at the first slab's
// exit energy (g(Ep(1)) = 0) there is no reference to scale by and the
// exchange result stands alone. EXCON and FENG stay within 0 and 1.
double ion_fraction(ChargeTreatment treatment, const ChargeExchangeCoefficients& column,
                    const ProjectileIon& ion, const SlabExitState& slab,
                    const HeliumFractionBySpeed& helium_fraction);

}  // namespace sintrel
