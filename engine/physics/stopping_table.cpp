/*
 * Turns the run's stopping model into a table of stopping cross sections on a logarithmic energy
 * grid and answers lookups by linear interpolation in it. stopping_cross_section builds the grid
 * on its first call, then gives each target element a slot the first time that element is asked
 * for, filling the slot's column at every grid energy from model_stopping (or from
 * srim2011_stopping_column for SRIM2011 with H or He). model_stopping dispatches on the setup's
 * model, putting ZIG85 in for heavy ions where a model lacks data, and slab_stopping sums lookups
 * by Bragg's rule. All state lives in the StoppingState passed in, so the grid bounds seen on the
 * first call hold for the rest of that state's life.
 */
#include "engine/physics/stopping_table.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine_stop.h"

namespace sintrel {

namespace {

// The checks are negated comparisons so a NaN cut-off or top also stops the run, before any log or
// division uses them. Worked grid: cut-off 10 keV and top 10000 keV give log_span = ln 1000 ≈
// 6.908 and index_scale ≈ 144.76.
void build_grid(StoppingTable& table, const StoppingSetup& setup) {
    const double cutoff_keV = setup.cutoff_keV;
    const double top_keV = setup.table_top_keV;
    if (!(cutoff_keV > 0.0) || !(top_keV > cutoff_keV)) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Stopping table: the cut-off energy %.4f keV must lie above 0 and below "
                      "the top of the table, %.4f keV",
                      cutoff_keV, top_keV);
        throw EngineStop({line});
    }
    // Starting from a blank table clears slot_of_z2, slots_in_use and range_warnings together with
    // the new grid.
    table = StoppingTable{};
    table.cutoff_keV = cutoff_keV;
    table.top_keV = top_keV;
    table.inverse_cutoff_per_keV = 1.0 / cutoff_keV;
    const double log_span = std::log(top_keV / cutoff_keV);
    table.index_scale = kStoppingGridIntervals / log_span;
    for (int i = 0; i <= kStoppingGridIntervals; ++i) {
        // Point i is cutoff * (top / cutoff)^(i / 1000): point 0 is the cut-off, point 1000 the
        // top up to rounding, and point 500 of the 10 to 10000 keV grid is about 316.2 keV.
        table.energy_keV[i] = cutoff_keV * std::exp(i * log_span / kStoppingGridIntervals);
    }
    table.built = true;
}

void report_out_of_range(StoppingTable& table, const StoppingSetup& setup, double energy_keV) {
    // Once the limit is reached further out-of-range energies print nothing; the caller still
    // returns 0 for them.
    if (table.range_warnings >= kMaxRangeWarnings) return;
    char line[96];
    std::snprintf(line, sizeof line, " Energy Region Over %14.6f keV\n", energy_keV);
    *setup.log << line;
    ++table.range_warnings;
}

int checked_z2(double z2) {
    // The cast truncates toward zero: 13.7 becomes 13, and 0.5 becomes 0, which stops the run.
    const int z = static_cast<int>(z2);
    if (z < 1 || z > kMaxTargetZ) {
        throw EngineStop(
            {"Stopping power: target element Z2 = " + std::to_string(z) + " outside 1 to 92"});
    }
    return z;
}

// Slot of element z, tabulating the model for it when it is new.
int slot_for(StoppingState& state, const StoppingSetup& setup, int z) {
    StoppingTable& table = state.table;
    // Slots count from 1 so that 0 in slot_of_z2 can mean "not tabulated"; z is already checked to
    // 1 to 92, inside the 93-entry array.
    if (table.slot_of_z2[z] != 0) return table.slot_of_z2[z];
    const int slot = table.slots_in_use + 1;
    if (slot > kStoppingTableSlots) throw EngineStop({"Not support any target!!"});
    auto& column = table.values[slot - 1];
    const int z1 = static_cast<int>(setup.z1);
    // Both paths fill all 1001 grid energies at once, so each element costs one full column of
    // model evaluations and no more for the rest of the run.
    if (setup.model == StoppingModel::Srim2011 && (z1 == 1 || z1 == 2)) {
        // The same values as model_stopping's, taken from an earlier run's
        // table where one had this column.
        srim2011_stopping_column(state.srim2011, setup.files, *setup.log, z1, z,
                                 setup.target_elements, table.energy_keV, column);
    } else {
        for (int i = 0; i <= kStoppingGridIntervals; ++i) {
            column[i] = model_stopping(state, setup, table.energy_keV[i], z);
        }
    }
    // The mapping is recorded only after the column is complete, so a stop thrown while filling
    // leaves the element untabulated and slots_in_use unchanged.
    table.slot_of_z2[z] = slot;
    table.slots_in_use = slot;
    return slot;
}

// ZIG77 and SRIM2K have no heavy-ion data: ZIG85 answers for such ions.
double substituted_zig85(StoppingState& state, const StoppingSetup& setup, double energy_keV,
                         int z1, int z2) {
    // The flag lives in the state, so one warning is printed per state whichever model needed the
    // substitution.
    if (!state.heavy_ion_substitution_reported) {
        *setup.log << " Warning !! " << stopping_model_word(setup.model)
                   << " has no stopping data for Z1 = " << z1 << " : ZIG85 stopping is used\n";
        state.heavy_ion_substitution_reported = true;
    }
    return stopping_zbl85(state.zbl, ZblFile::Zig85, setup.files, *setup.log, energy_keV, z1, z2,
                          setup.m1_amu)
        .total();
}

}  // namespace

double model_stopping(StoppingState& state, const StoppingSetup& setup, double energy_keV, int z2) {
    const int z1 = static_cast<int>(setup.z1);
    std::ostream& log = *setup.log;
    // z1 is the setup's value truncated to an integer. SRIM2K substitutes only for Z1 3 to 92 and
    // passes any other Z1 to stopping_srim2000; ZIG77 substitutes for every Z1 except 1 and 2.
    switch (setup.model) {
        case StoppingModel::Srim2011:
            return stopping_srim2011(state.srim2011, setup.files, log, energy_keV, z1, z2,
                                     setup.target_elements);
        case StoppingModel::Srim2000:
            if (z1 >= 3 && z1 <= kMaxTargetZ) {
                return substituted_zig85(state, setup, energy_keV, z1, z2);
            }
            return stopping_srim2000(state.srim2000, setup.files, log, energy_keV, z1, z2,
                                     setup.m1_amu)
                .total();
        case StoppingModel::Zig77:
            if (z1 != 1 && z1 != 2) return substituted_zig85(state, setup, energy_keV, z1, z2);
            return stopping_zig77(state.zig77, setup.files, energy_keV, z1, z2);
        case StoppingModel::Mrs:
            return stopping_zbl85(state.zbl, ZblFile::Mrs, setup.files, log, energy_keV, z1, z2,
                                  setup.m1_amu)
                .total();
        case StoppingModel::Zig85:
            // The ZIG85 case falls through to the final return, which also answers any model value
            // not listed in the switch.
            break;
    }
    return stopping_zbl85(state.zbl, ZblFile::Zig85, setup.files, log, energy_keV, z1, z2,
                          setup.m1_amu)
        .total();
}

double stopping_cross_section(StoppingState& state, const StoppingSetup& setup, double energy_keV,
                              double z2) {
    StoppingTable& table = state.table;
    if (!table.built) build_grid(table, setup);
    // Written so that a NaN energy also counts as out of range.
    if (!(energy_keV >= table.cutoff_keV && energy_keV <= table.top_keV)) {
        report_out_of_range(table, setup, energy_keV);
        return 0.0;
    }
    const auto& column = table.values[slot_for(state, setup, checked_z2(z2)) - 1];

    // u is the fractional grid index. Worked: grid 10 to 10000 keV, energy 100 keV gives u = ln 10
    // * 144.76 ≈ 333.33, so i = 333, f ≈ 0.333 and the result is 0.667 * column[333] + 0.333 *
    // column[334].
    const double u = std::log(energy_keV * table.inverse_cutoff_per_keV) * table.index_scale;
    const int i = static_cast<int>(u);
    // At the top energy rounding may put u on or a hair past the last grid point.
    if (i >= kStoppingGridIntervals) return column[kStoppingGridIntervals];
    const double f = u - i;
    return (1.0 - f) * column[i] + f * column[i + 1];
}

double slab_stopping(StoppingState& state, const StoppingSetup& setup,
                     const StoppingColumns& columns,
                     const std::array<double, kMaxColumns>& fractions, double energy_keV) {
    double stopping = 0.0;
    for (int j = 0; j < kMaxColumns; ++j) {
        // Skipping small fractions keeps empty columns (Z2 = 0 with zero fraction) away from
        // checked_z2, which would stop the run for Z2 = 0.
        if (fractions[j] > kMinStoppingFraction) {
            stopping += fractions[j] * columns.stopping_coefficient[j] *
                        stopping_cross_section(state, setup, energy_keV, columns.z2[j]);
        }
    }
    return stopping;
}

}  // namespace sintrel
