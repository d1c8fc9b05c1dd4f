#pragma once

#include <string>

namespace sintrel::datagen {

// Equilibrium mean charge and charge-distribution width of an ion (zp) at
// speed v_1e8_cm_s behind a solid of atomic number zt, after Schiwietz and
// Grande, NIM B 175-177 (2001) 125, eqs. 3-6.
struct ChargeDistribution {
    double mean_charge = 0.0;
    double width = 0.0;
};
ChargeDistribution schiwietz_grande_solid(int zp, int zt, double v_1e8_cm_s);

// Fraction of He+ among He0, He+ and He2+: the Gaussian of the mean charge
// and width taken at q = 0, 1, 2 and normalised to sum 1 (0 when the ion is
// fully stripped).
double helium_singly_charged_fraction(int zt, double v_1e8_cm_s);

// Target of the shipped table: silicon.
inline constexpr int kHeliumChargeTargetZ = 14;

// "he1.dat": comment lines, then "v[1E8 cm/s] F(He+)" for v = 0.50..5.00 in
// steps of 0.05 and 5.1..15.0 in steps of 0.1 (191 points), behind silicon.
std::string write_helium_charge_file();

}  // namespace sintrel::datagen
