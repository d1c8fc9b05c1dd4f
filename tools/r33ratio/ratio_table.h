#pragma once

#include <string>
#include <vector>

#include "engine/crosssec/r33_file.h"

namespace sintrel::r33ratio {

using sintrel::R33Table;

// The engine applies the 28Si(p,p) table to protons of 1000 to 2992 keV at
// 150 degrees, and a table holds at most 299 points.
inline constexpr double kWindowLowKeV = 1000.0;
inline constexpr double kWindowHighKeV = 2992.0;
inline constexpr double kEngineAngleDeg = 150.0;
inline constexpr double kAngleToleranceDeg = 0.5;
inline constexpr std::size_t kMaxPoints = 299;

struct RatioTable {
    std::vector<double> energies_kev;
    std::vector<double> ratios;
    std::size_t points_in_window = 0;  // before thinning
    double thinning_deviation = 0.0;   // largest |ratio change| thinning caused
};

// Ratio to Rutherford on exactly [1000, 2992] keV: the data points inside,
// plus points at both ends interpolated linearly. Throws when the data do
// not cover the window, the angle is not 150 degrees, or the reaction is not
// protons on silicon. More than 299 points are thinned (Douglas-Peucker on
// the ratio against energy) to the smallest deviation that fits.
RatioTable build_ratio_table(const R33Table& r33);

// Text of the table file: comment lines ("#") naming the source, then
// "E[keV] ratio" lines.
std::string write_ratio_table(const RatioTable& table, const std::string& source_name,
                              const R33Table& r33);

}  // namespace sintrel::r33ratio
