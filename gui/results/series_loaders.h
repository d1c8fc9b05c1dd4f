#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "gui/results/series.h"
#include "gui/results/yield_scale.h"

// Reading the engine's result files into chart series. Each data line holds
// the numbers of one point, separated by blanks; a reader takes the leading
// numbers of each line and stops at the first line that does not hold as many
// as it needs (a value too wide for its column is written as asterisks, and
// nothing after it is trusted). Lines of blanks only are passed over, except
// that in layer spectra they end a block. A file that does not exist gives an
// empty series.
namespace korvane {

// An element, total or pile-up spectrum (".teng", "meis.eng", "meis.epup"):
// points (energy in keV, yield), scaled as simulated yields, in one curve.
Series LoadEnergySpectrum(const std::filesystem::path& path, const YieldScale& scale);

// The layer spectra of an element (".eng"): one block per layer, blocks
// separated by empty lines, each block its own curve, points kept in file
// order and scaled as simulated yields.
Series LoadLayerSpectra(const std::filesystem::path& path, const YieldScale& scale);

// Depth profile in Angstrom (".pdepA"): points (depth of the slab's top,
// composition times close-encounter probability).
Series LoadDepthProfileA(const std::filesystem::path& path);

// Depth profile in 1E15 atoms/cm2 (".pdep"): lines of three numbers, drawn as
// (depth of the slab's middle, composition times close-encounter
// probability); the third number, the slab thickness, is not drawn.
Series LoadDepthProfileE15(const std::filesystem::path& path);

// The leading numbers of a line as the readers take them: as many
// numbers as `values` holds, in decimal or exponent form, each after optional blanks; fewer when
// the line ends or something else comes first. Infinite and NaN values do not
// count as numbers.
std::size_t LeadingNumbers(std::string_view line, std::span<double> values);

}  // namespace korvane
