#pragma once

#include <array>

#include "tools/datagen/constructed_stopping.h"

namespace sintrel::datagen {

// Screening length a = 0.8853 a0 (Z1^(2/3) + Z2^(2/3))^(-1/2) in cm.
double screening_length_cm(int z1, int z2);

// Distance of closest approach (cm) of a head-on collision in the Moliere
// potential with that screening length, at centre-of-mass energy ecm_ev.
double head_on_closest_approach_cm(int z1, int z2, double ecm_ev);

// Oen-Robinson electronic energy loss (eV) of a head-on collision:
// Q = 0.045 S_e / (pi a^2) exp(-0.3 r0 / a), S_e the electronic stopping cross
// section (eV cm2) at the ion energy e_kev.
double oen_robinson_head_on_loss_ev(const ConstructedStopping& stopping, Ion ion, int z2,
                                    double e_kev);

// Coefficients of sigma0(e) = a0 e^(1/2) + a1 e + a2 e^(3/2) (eV, e in
// keV/amu) fitted to the Oen-Robinson loss over the MEIS range of ion
// energies, and the largest relative deviation of the fit there.
struct Sigma0Fit {
    std::array<double, 3> coefficients{};
    double max_relative_deviation = 0.0;  // over the fitted energies
};
Sigma0Fit fit_sigma0(const ConstructedStopping& stopping, Ion ion, int z2);

// Ion energies (keV) of the fit: 20 to 420 keV, the MEIS energy range.
inline constexpr double kSigma0FitLowKeV = 20.0;
inline constexpr double kSigma0FitHighKeV = 420.0;
// The three-term form cannot follow Q far beyond the fitted range: for
// protons it turns negative from about 600 keV on, for helium from about
// 830 keV (RBS energies); below 420 keV it is positive for every element.

}  // namespace sintrel::datagen
