#include "tools/srim2table/table_header.h"

namespace sintrel::srim2table {

void describe_replaced_columns(StoppingTable& table, int ion_z,
                               const std::vector<SrimStoppingTable>& sources) {
    std::string replaced;
    for (const SrimStoppingTable& s : sources) {
        if (!replaced.empty()) replaced += ", ";
        replaced += std::to_string(s.target_z);
        if (!s.version.empty()) replaced += " (" + s.version + ")";
    }
    const std::string base_first = table.header[0];
    const std::string base_second = table.header[1];
    table.header = {
        std::string("Stopping of ") + (ion_z == 1 ? "H" : "He") +
            " in Z2 = 1..92, columns replaced by srim2table from SRIM Stopping/Range Tables.",
        "SRIM output (electronic + nuclear) for Z2 = " + replaced + ".",
        "Outside each SRIM file's energy range its column keeps the base values, scaled to meet "
        "it.",
        "Other columns from the base table: " + base_first,
        "  " + base_second,
        "Columns: E [keV], then S for Z2 = 1..92 in eV/(1E15 atoms/cm2), electronic + nuclear.",
        "   E[keV]  S(Z2=1) ... S(Z2=92)",
    };
}

}  // namespace sintrel::srim2table
