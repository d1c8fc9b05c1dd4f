#pragma once

namespace sintrel {

// Units of the input file and their conversion into the units the engine
// computes with.
inline constexpr double kEvPerKev = 1000.0;
inline constexpr double kAtomsCm2PerInputThickness = 1.0e15;  // file thickness unit: 1E15 atoms/cm2
inline constexpr double kSecondsPerNs = 1.0e-9;
inline constexpr double kCmPerMm = 0.1;
inline constexpr double kRadiansPerDegree = 0.01745329251993889;
// Backscattering geometry: scattering angle = pi - incident - emergent (the
// value of pi of the engine's angle bookkeeping).
inline constexpr double kStraightAngleRad = 3.141592653589;

}  // namespace sintrel
