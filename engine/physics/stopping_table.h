#pragma once

#include <array>

#include "engine/engine_limits.h"

#include "engine/lazy_array.h"
#include "engine/physics/stopping_setup.h"
#include "engine/physics/stopping_srim2000.h"
#include "engine/physics/stopping_srim2011.h"
#include "engine/physics/stopping_zbl85.h"
#include "engine/physics/stopping_zig77.h"

namespace sintrel {

inline constexpr int kStoppingGridIntervals = 1000;  // the grid has 1001 energies
inline constexpr int kStoppingTableSlots = 10;       // distinct target elements of a run
// Most "Energy Region Over" warnings printed in a run.
inline constexpr int kMaxRangeWarnings = 5;

// Stopping cross sections of the run's ion in each target element on a logarithmic energy
// grid from the cut-off energy to the table top, filled element by element on first use.
struct StoppingTable {
    bool built = false;
    double cutoff_keV = 0.0;
    double top_keV = 0.0;
    double inverse_cutoff_per_keV = 0.0;  // 1 / cutoff
    double index_scale = 0.0;             // 1000 / ln(top / cutoff)
    std::array<double, kStoppingGridIntervals + 1> energy_keV{};
    // Stopping per slot at each grid energy, eV/(1E15 atoms/cm2).
    // A run uses as many slots as its target has elements.
    LazyArray<std::array<double, kStoppingGridIntervals + 1>, kStoppingTableSlots> values;
    std::array<int, kMaxTargetZ + 1> slot_of_z2{};  // 0: not tabulated; slots count from 1
    int slots_in_use = 0;
    int range_warnings = 0;  // "Energy Region Over" lines printed so far
};

// All stopping-power state of a run: the table and the coefficients of the models, each read
// from its files on first use and kept for the rest of the run.
struct StoppingState {
    StoppingTable table;
    Zig77Coefficients zig77;
    ZblCoefficients zbl;
    Srim2000Coefficients srim2000;
    Srim2011Tables srim2011;
    bool heavy_ion_substitution_reported = false;
};

// Stopping cross section, eV/(1E15 atoms/cm2), of element z2 (used as an integer, 1 to 92)
// for the run's ion at energy_keV, by linear interpolation in the table. Outside
// [cutoff, table top] it gives 0, with "Energy Region Over" for the first five such requests
// of the run. An eleventh distinct element stops the run with "Not support any target!!".
double stopping_cross_section(StoppingState& state, const StoppingSetup& setup, double energy_keV,
                              double z2);

// The stopping model of the run evaluated directly at energy_keV (what the table holds at its
// grid energies): electronic + nuclear for ZIG85, MRS and SRIM2K, electronic for ZIG77 and the
// tabulated value for SRIM2011. ZIG77 and SRIM2K have no data for ions heavier than He; for
// them the ZIG85 value is used, with a warning printed once per run.
double model_stopping(StoppingState& state, const StoppingSetup& setup, double energy_keV, int z2);

// The element columns of a target as the stopping needs them.
struct StoppingColumns {
    std::array<double, kMaxColumns> z2{};                    // 0: empty column
    std::array<double, kMaxColumns> stopping_coefficient{};  // per-element factor k
};

// Fractions below or at this are left out of Bragg's rule.
inline constexpr double kMinStoppingFraction = 1e-5;

// Bragg's rule for one slab, eV/(1E15 atoms/cm2): the sum over the columns whose fraction
// exceeds 1E-5 of fraction * coefficient * stopping cross section.
double slab_stopping(StoppingState& state, const StoppingSetup& setup,
                     const StoppingColumns& columns,
                     const std::array<double, kMaxColumns>& fractions, double energy_keV);

}  // namespace sintrel
