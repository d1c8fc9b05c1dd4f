#include "gui/results/readout_physics.h"

#include <cmath>

#include "engine/physics/charge_fraction.h"
#include "engine/physics/cross_section.h"
#include "engine/units_and_constants.h"

namespace korvane {
namespace {

using sintrel::kDegreesPerHalfTurn;
using sintrel::kEvPerKev;
using sintrel::kLegacyReadoutPi_3_1415926535;

}  // namespace

double DegreesToRadians(double degrees) {
    return degrees * kLegacyReadoutPi_3_1415926535 / kDegreesPerHalfTurn;
}

double RutherfordLab(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                     double energy_keV) {
    return sintrel::rutherford_lab(z1, z2, m1_u, m2_u, kEvPerKev * energy_keV, theta_rad);
}

double ScreenedRutherford(double z1, double z2, double theta_rad, double m1_u, double m2_u,
                          double energy_keV) {
    return RutherfordLab(z1, z2, theta_rad, m1_u, m2_u, energy_keV) *
           sintrel::lee_screening_factor(z1, z2, m1_u, m2_u, kEvPerKev * energy_keV);
}

double IonFraction(double z1, double m1_u, double energy_keV) {
    // Heavier ions take the proton curve at their energy per u.
    const double x = z1 < 2.0 ? energy_keV : energy_keV / m1_u;
    return sintrel::proton_ion_fraction(x);
}

}  // namespace korvane
