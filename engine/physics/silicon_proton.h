#pragma once

#include <functional>
#include <string_view>

namespace sintrel {

// Evaluates a named two-column data table (the run's table store with its
// cubic spline) at x; returns 0 when x lies outside the table. The store
// reads the file on first use, so a lookup that is never called never opens
// the file.
using TableLookup = std::function<double(std::string_view table_name, double x)>;

// File of the 28Si(p,p)28Si ratio table: laboratory proton energy (keV) and
// the ratio of the 150 degree cross section to the Rutherford value.
inline constexpr std::string_view kSiliconProtonTableName = "28Si-p-p-28Si-150deg.dat";

// sigma / sigma_Rutherford of 28Si(p,p)28Si at 150 degrees for a proton of
// the given laboratory energy (keV); 0 outside the table's energy range.
double silicon_proton_ratio(double proton_energy_keV, const TableLookup& tables);

}  // namespace sintrel
