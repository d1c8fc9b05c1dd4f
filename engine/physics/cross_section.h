#pragma once

#include <optional>
#include <string_view>

#include "engine/physics/silicon_proton.h"

namespace sintrel {

// How the scattering cross section is computed (option words "COULOMB",
// "LEE", "ZBL").
enum class CrossSectionModel {
    Coulomb,  // unscreened Rutherford, with the two nuclear cases
    Lee,      // Rutherford (with the nuclear cases) times a screening factor
    Zbl,      // classical scattering in the universal (ZBL) potential
};

// The model named by an option word (trailing blanks ignored); nothing for any
// other word.
std::optional<CrossSectionModel> cross_section_model_from_word(std::string_view word);

// Laboratory-frame differential cross section (barn/sr) for projectile (Z1,
// M1 in amu) of laboratory energy E (eV) scattered by a target atom (Z2, M2)
// through the laboratory angle theta (rad). `tables` evaluates the run's
// data tables (needed only for 28Si(p,p)). Throws EngineStop for a
// non-positive energy, mass or atomic number, or a zero scattering angle.
double cross_section(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                     double scattering_angle_rad, CrossSectionModel model,
                     const TableLookup& tables);

// The same without the two tabulated nuclear cases (16O(alpha,alpha) and
// 28Si(p,p)): the model's value for an isotope whose cross section comes
// from evaluated tables, outside their energy range.
double model_cross_section(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                           double scattering_angle_rad, CrossSectionModel model);

// Unscreened Rutherford cross section in the laboratory frame (barn/sr); 0
// for an angle the projectile cannot reach (M1 sin(theta) >= M2, or a
// backward angle for M1 >= M2).
double rutherford_lab(double z1, double z2, double m1_amu, double m2_amu, double energy_eV,
                      double scattering_angle_rad);

// Screening factor 1 / (1 + V1/Ecm) of the LEE model, with
// V1 = 48.73 eV Z1 Z2 sqrt(Z1^(2/3) + Z2^(2/3)).
double lee_screening_factor(double z1, double z2, double m1_amu, double m2_amu, double energy_eV);

}  // namespace sintrel
