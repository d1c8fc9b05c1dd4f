#pragma once

// The ranges the input reader accepts for the numbers of an engine input
// file and of the close-encounter files. A value outside its range stops the
// run with a message naming the file, the line and the field. The ranges are
// wide: they refuse what is not physics (a negative thickness, a beam of
// 1E307 keV) and what would break the arithmetic, not what is merely unusual.
namespace sintrel {

// A closed range lowest .. highest; above_lowest makes it open at the bottom
// (a value must be larger than lowest).
struct ValueRange {
    double lowest = 0.0;
    double highest = 0.0;
    bool above_lowest = false;
};

// Beam energy (keV): above 0 and up to 1 GeV. The stopping fits and the
// non-relativistic kinematics end well below; beyond this only the
// arithmetic would break.
inline constexpr ValueRange kIncidentEnergyRange_keV{0.0, 1.0e6, true};
// Cut-off energy (keV) below which an ion is followed no further: at least
// 1 eV (the stopping tables start near 10 eV; a cut-off of 1E-305 keV made
// the energy bookkeeping run into denormal numbers), at most 1 GeV.
inline constexpr ValueRange kCutoffEnergyRange_keV{1.0e-3, 1.0e6, false};
// Atomic numbers: projectile 1 to 92 (the stopping tables end at uranium).
// The element columns keep their own check (0 or 1 to the isotope table's
// end), which runs after the row is read.
inline constexpr ValueRange kProjectileZRange{1.0, 92.0, false};
// Masses (amu): above 0, at most 300 (heavier than any nuclide).
inline constexpr ValueRange kMassRange_amu{0.0, 300.0, true};
// Angles to the surface normal (degrees). Any direction may be written; an
// angle of 90 degrees or more lets the ion not enter or not leave the
// surface, which the run reports as a warning.
inline constexpr ValueRange kAngleRange_deg{-180.0, 180.0, false};
// Azimuths of the close-encounter directions (degrees): one turn either way.
inline constexpr ValueRange kAzimuthRange_deg{-360.0, 360.0, false};
// Ion fractions (equilibrium and initial): fractions of the ions, 0 to 1.
inline constexpr ValueRange kFractionRange{0.0, 1.0, false};
// Plain non-negative quantities with no natural upper end below the range
// of doubles that the arithmetic handles: cross sections, charge-exchange
// regions, stopping and straggling coefficients, close-encounter
// probabilities, asymmetry factors, resolutions, distances, dose,
// efficiency, pile-up fraction. 1E30 keeps squares and products finite.
inline constexpr ValueRange kNonNegativeRange{0.0, 1.0e30, false};
// EMG ratio with the EMG peak shape: above 0 (a ratio of 0 leaves the
// exponential tail no width, and the reader refuses it).
inline constexpr ValueRange kEmgRatioRange{0.0, 1.0e30, true};
// Element fractions in a layer: each at least 0; their sum must be above 0
// (checked per layer).
inline constexpr ValueRange kCompositionRange{0.0, 1.0e30, false};
// Slab thickness (1E15 atoms/cm2): 0 (a layer that holds nothing) to 1E8
// (1E23 atoms/cm2, centimetres of solid, far beyond any ion range).
inline constexpr ValueRange kThicknessRange_1e15_atoms_cm2{0.0, 1.0e8, false};
// Slabs of one layer: a whole number from 1 to the slab table's size.
inline constexpr double kMinSlabsPerLayer = 1.0;
// Density (g/cm3): above 0, at most 100 (osmium, the densest element, has 22.6).
inline constexpr ValueRange kDensityRange_g_cm3{0.0, 100.0, true};
// Diffusion length on a ruler line (1E15 atoms/cm2): 0 to 1E6 (1E21
// atoms/cm2, about 0.2 mm of silicon: more than any target an ion beam
// sees). Longer lengths only make the diffusion time schedule explode.
inline constexpr ValueRange kDiffusionLengthRange_1e15_atoms_cm2{0.0, 1.0e6, false};
// Channel width (keV per channel): above 0, at most 1E4.
inline constexpr ValueRange kChannelWidthRange_keV{0.0, 1.0e4, true};
// Offset channel: a whole number within +-1E6 channels (checked before the
// conversion to an integer).
inline constexpr ValueRange kOffsetChannelRange{-1.0e6, 1.0e6, false};
// Automatic-offset flag and straggling model: small whole numbers.
inline constexpr ValueRange kSmallFlagRange{-1.0e6, 1.0e6, false};
// Relative resolution dE/E of the electrostatic analysers: 0 to 1.
inline constexpr ValueRange kRelativeResolutionRange{0.0, 1.0, false};
// Toroidal voltage (kV) and its ratio to the particle energy: any finite
// value within +-1E6.
inline constexpr ValueRange kVoltageRange{-1.0e6, 1.0e6, false};
// Solid angle (sr): 0 to 4 pi.
inline constexpr ValueRange kSolidAngleRange_sr{0.0, 12.566370614359172, false};
// Depths of close-encounter lines (angstrom): finite, within +-1E12.
inline constexpr ValueRange kDepthRange_angstrom{-1.0e12, 1.0e12, false};

}  // namespace sintrel
