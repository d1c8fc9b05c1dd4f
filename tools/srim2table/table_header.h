#pragma once

#include <vector>

#include "tools/srim2table/stopping_table.h"

namespace sintrel::srim2table {

// Rewrites the seven header lines of a table whose columns were replaced:
// which elements now come from SRIM (with SRIM's version), and the first
// lines of the base table's own header for the rest.
void describe_replaced_columns(StoppingTable& table, int ion_z,
                               const std::vector<SrimStoppingTable>& sources);

}  // namespace sintrel::srim2table
