#pragma once

// Unit factors and physical constants of the engine, the desktop program, the
// fit library and the data tools, each defined once with its unit in the name
// or beside it. The physical constants are the engine's own working values
// (not the latest CODATA set); results and stored result files depend on them.
//
// Legacy values. Some computations have always used a truncated or rounded
// value (pi to a few decimals, a short degree factor, 1.66E-24 g per u). They
// keep that exact value, named kLegacy... or for their one use, because the
// full value would move printed digits of results and of stored files. Do not
// replace them by kPi or the exact factor.
//
// Only constants live here: include this header from .cpp files (and the
// library's umbrella header), not from engine headers that other files with
// file-local constants of the same names include.

namespace sintrel {

// ---------------------------------------------------------------- pi, angles

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegreesPerHalfTurn = 180.0;  // deg in pi rad

// The scattering angle of the engine's geometry, pi - incident - emergent,
// takes pi truncated to 12 decimals.
inline constexpr double kLegacyStraightAngle_rad = 3.141592653589;
// The degree of the engine input file (a little less than pi/180 rad).
inline constexpr double kLegacyRadiansPerDegree = 0.01745329251993889;
// pi of the diffusion step schedule (its step counts depend on it).
inline constexpr double kLegacyPi_3_1415 = 3.1415;
// pi with which the mouse read-out turns degrees into radians.
inline constexpr double kLegacyReadoutPi_3_1415926535 = 3.1415926535;
// Degree factor of the beam-geometry sketch (pixel positions depend on it).
inline constexpr double kLegacySketchRadiansPerDegree = 0.017453292;
// Degree factor of the desktop program's slab division (slab counts and
// thicknesses written to the engine input depend on it).
inline constexpr double kLegacySlabDivisionRadiansPerDegree = 0.0174532925;

// ---------------------------------------------------------------- energy

inline constexpr double kEvPerKev = 1000.0;
inline constexpr double kKevPerEv = 0.001;
inline constexpr double kKevPerMev = 1000.0;
inline constexpr double kMevPerEv = 1e-6;
inline constexpr double kKevPerGev = 1e6;
// (1/2) keV per eV: the mean of two energies in eV, (E1 + E2) x 0.0005, in keV.
inline constexpr double kHalfKevPerEv = 0.0005;

// erg per eV, and twice it (2E / m = v^2 with E in eV, m in g, v in cm/s).
inline constexpr double kErgPerElectronVolt = 1.6021e-12;
inline constexpr double kTwiceErgPerElectronVolt = 2.0 * kErgPerElectronVolt;  // 3.2042E-12
static_assert(kTwiceErgPerElectronVolt == 3.2042E-12);
// Twice the erg per eV rounded to four digits, as the straggling's
// v^2 / v0^2 uses it (the Lindhard-Scharff variances depend on it).
inline constexpr double kStragglingTwiceErgPerElectronVolt = 3.204e-12;

// ---------------------------------------------------------------- lengths, areas, densities

inline constexpr double kCentimetresPerAngstrom = 1.0e-8;
inline constexpr double kCmPerMm = 0.1;
inline constexpr double kBarnPerSquareCentimetre = 1e24;
inline constexpr double kSquareCentimetresPerBarn = 1e-24;
inline constexpr double kBarnPerMillibarn = 1e-3;

// Areal densities: the unit 1E15 atoms/cm2 of input files and results.
inline constexpr double kAtomsCm2Per1e15AtomsCm2 = 1.0e15;  // 1E15 atoms/cm2 -> atoms/cm2
inline constexpr double kPer1e15AtomsCm2 = 1.0e-15;         // atoms/cm2 -> 1E15 atoms/cm2
// One barn times 1E15 atoms/cm2 (1E-24 cm2 x 1E15 /cm2): a probability.
inline constexpr double kBarnTimes1e15AtomsCm2 = 1.0e-9;
// Atomic densities in the stopping coefficient files: units of 1E22 atoms/cm3.
inline constexpr double kAtomsCm3Per1e22AtomsCm3 = 1e22;

// ---------------------------------------------------------------- time, speed, charge, solid angle

inline constexpr double kSecondsPerNs = 1.0e-9;
inline constexpr double kSecondsPerMicrosecond = 1.0e-6;
inline constexpr double kCmPerSecondPer1e8CmPerSecond = 1.0e8;  // speeds in 1E8 cm/s
inline constexpr double kCoulombPerMicrocoulomb = 1.0e-6;
inline constexpr double kSteradiansPerMillisteradian = 0.001;
inline constexpr double kMillisteradiansPerSteradian = 1000.0;

// ---------------------------------------------------------------- fractions

inline constexpr double kFractionPerPercent = 0.01;
inline constexpr double kPercentPerFraction = 100.0;

// ---------------------------------------------------------------- physical constants

// Elementary charge, C (ions per C of dose).
inline constexpr double kElementaryCharge_C = 1.602e-19;

// Squared elementary charge e^2 = 1.439968e-7 eV cm, used by the Rutherford
// and screening formulas.
inline constexpr double kElementaryChargeSquared_eV_cm = 1.439968e-7;
// e^2 in cgs units (erg cm), as the universal (ZBL) potential computation
// uses it.
inline constexpr double kElementaryChargeSquared_erg_cm = 2.3069727328e-19;

// Bohr radius, cm. The engine's universal screening length takes it rounded
// to three digits; the data tools compute with the six-digit value.
inline constexpr double kScreeningBohrRadius_cm = 5.29e-9;
inline constexpr double kBohrRadius_cm = 0.529177e-8;
// Square of the Bohr velocity v0 = e^2 / hbar, cm^2/s^2.
inline constexpr double kBohrVelocitySquared_cm2_per_s2 = 4.787344e16;
// The Bohr velocity, 1E8 cm/s, as the helium charge-state fit of the data
// tools takes it (the written he1.dat table depends on it).
inline constexpr double kChargeStateBohrVelocity_1e8_cm_per_s = 2.1877;

// Mass of one atomic mass unit, g.
inline constexpr double kGramsPerAmu = 1.6605402e-24;
// 1.66E-24 g per u, the rounded value of the desktop program's rough
// density estimate (the densities it proposes depend on it).
inline constexpr double kLegacyRoughGramsPerAmu_1_66 = 1.66e-24;

// Atomic masses (amu) of the light projectiles: the neutral 1H and 4He atoms
// (the nuclear cross sections are tabulated for them), the bare proton and
// alpha particle, and the mean atomic mass of natural helium to five digits
// (the charge-state rules scale heavier ions to helium with it).
inline constexpr double kHydrogen1AtomMass_amu = 1.007825;
inline constexpr double kHelium4AtomMass_amu = 4.002603;
inline constexpr double kProtonMass_amu = 1.007276;
inline constexpr double kAlphaParticleMass_amu = 4.001506;
inline constexpr double kHeliumMeanMass_amu = 4.0026;
// One helium atom of that mass, g.
inline constexpr double kHeliumMeanAtomMass_g = kHeliumMeanMass_amu * kGramsPerAmu;
static_assert(kHeliumMeanAtomMass_g == 6.64647820452e-24);

// Masses of the alpha particle and the 16O nucleus, kg, of the 16O(alpha,
// alpha) resonance cross section.
inline constexpr double kAlphaParticleMass_kg = 6.644661640308641e-27;
inline constexpr double kOxygen16NucleusMass_kg = 2.655291117710692e-26;

}  // namespace sintrel
