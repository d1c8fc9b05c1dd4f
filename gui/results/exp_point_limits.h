#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// The bounds within which the numbers of a measured spectrum are used. A
// spectrum's first column is an energy (keV) or a channel number, its second
// a count; no detector gives values near the ends of the double range, and
// such values would overflow the re-binning (an energy index far beyond any
// integer) or the sums of the energy copy (counts that add up to infinity).
namespace korvane {

// Energies (keV) and channel numbers lie within +-1E7: ten million channels,
// or 10 GeV, far beyond any ion-beam spectrum. Energies made from channel
// numbers by the calibration are held to the same bound.
inline constexpr double kMaxExpAbscissa = 1.0e7;

// Counts lie within +-1E15, after any dose normalisation. Negative counts are
// accepted: a spectrum with a background subtracted has them. A bin of the
// energy copy sums at most 8192 counts, so it stays below 1E19 and prints as
// a number.
inline constexpr double kMaxExpCountMagnitude = 1.0e15;

// Throws ExpDataError naming the file and line (from 1) when the first-column
// value is not finite or lies beyond kMaxExpAbscissa; `what` says what the
// value is ("energy", "channel number", "energy (from the channel number)").
void CheckExpAbscissa(double x, std::string_view what, const std::filesystem::path& file,
                      std::size_t line_number);

// Throws ExpDataError naming the file and line when the count is not finite
// or lies beyond kMaxExpCountMagnitude.
void CheckExpCount(double count, const std::filesystem::path& file, std::size_t line_number);

}  // namespace korvane
