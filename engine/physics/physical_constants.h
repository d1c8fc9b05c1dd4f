#pragma once

// Physical constants shared by the engine physics, each with its unit. The
// values are the engine's own working values (not the latest CODATA set);
// results depend on them, so they are defined here once.

namespace sintrel {

inline constexpr double kPi = 3.14159265358979323846;

// Squared elementary charge e^2 = 1.439968e-7 eV cm, used by the Rutherford
// and screening formulas.
inline constexpr double kElementaryChargeSquared_eV_cm = 1.439968e-7;

// e^2 in cgs units (erg cm), and the erg-per-eV factor, as the universal
// (ZBL) potential computation uses them.
inline constexpr double kElementaryChargeSquared_erg_cm = 2.3069727328e-19;
inline constexpr double kErgPerElectronVolt = 1.6021e-12;

// Bohr radius (cm) in the universal screening length.
inline constexpr double kBohrRadius_cm = 5.29e-9;

// 1 cm^2 = 1E24 barn.
inline constexpr double kBarnPerSquareCentimetre = 1e24;

// Mass of one atomic mass unit, g.
inline constexpr double kGramsPerAmu = 1.6605402e-24;

// Atomic masses (amu) of the light projectiles the nuclear cross sections
// are tabulated for.
inline constexpr double kProtonAtomicMass_amu = 1.007825;
inline constexpr double kAlphaAtomicMass_amu = 4.002603;

}  // namespace sintrel
