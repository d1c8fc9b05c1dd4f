#pragma once

#include <array>
#include <optional>

#include "engine/engine_limits.h"
#include "engine/run_input.h"

namespace sintrel {

// The element columns inside a run. The run's tables are indexed by column
// on the hot paths, so every column has its slot: an empty column is one
// with z = 0 here, where a RunInput holds std::nullopt. prepare_run and the
// input reader convert between the two.
using ColumnTable = std::array<ElementColumn, kMaxColumns>;
using OptionalColumns = std::array<std::optional<ElementColumn>, kMaxColumns>;

inline bool is_empty_column(const ElementColumn& column) {
    return column.z == 0.0;
}

// The run's columns of a RunInput's: an absent column becomes an empty slot.
// Throws EngineStop for a present column the engine cannot calculate: a z
// outside 1 .. kHighestCalculableZ or a chosen mass outside kMassRange_amu.
ColumnTable column_table_of(const OptionalColumns& columns);

// A RunInput's columns of the run's: an empty slot becomes std::nullopt.
OptionalColumns optional_columns_of(const ColumnTable& table);

}  // namespace sintrel
