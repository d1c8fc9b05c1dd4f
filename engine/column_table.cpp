#include "engine/column_table.h"

#include <string>

#include "engine/engine_stop.h"
#include "engine/input_checks.h"
#include "engine/input_limits.h"
#include "engine/input_reader.h"

namespace sintrel {

namespace {

[[noreturn]] void stop_on_column(int index, const std::string& value, const std::string& allowed) {
    throw EngineStop({"Input Error! Element column " + std::to_string(index + 1) + ": " + value +
                      "; " + allowed});
}

void check_column(int index, const ElementColumn& column) {
    if (!(column.z >= 1.0 && column.z <= kHighestCalculableZ)) {
        stop_on_column(index, "Z = " + value_text(column.z),
                       "the engine calculates Z 1 to " + std::to_string(kHighestCalculableZ) +
                           " (an empty column is std::nullopt)");
    }
    if (column.chosen_mass_amu && !in_range(*column.chosen_mass_amu, kMassRange_amu)) {
        stop_on_column(index, "mass = " + value_text(*column.chosen_mass_amu) + " amu",
                       "a chosen mass lies above " + value_text(kMassRange_amu.lowest) +
                           " and at most " + value_text(kMassRange_amu.highest) + " amu");
    }
}

}  // namespace

ColumnTable column_table_of(const OptionalColumns& columns) {
    ColumnTable table{};
    for (int index = 0; index < kMaxColumns; ++index) {
        if (!columns[index]) continue;
        check_column(index, *columns[index]);
        table[index] = *columns[index];
    }
    return table;
}

OptionalColumns optional_columns_of(const ColumnTable& table) {
    OptionalColumns columns{};
    for (int index = 0; index < kMaxColumns; ++index) {
        if (!is_empty_column(table[index])) columns[index] = table[index];
    }
    return columns;
}

}  // namespace sintrel
