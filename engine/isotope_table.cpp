#include "engine/isotope_table.h"

#include <cmath>
#include <fstream>

#include "engine/engine_stop.h"
#include "engine/free_format_reader.h"
#include "engine/input_messages.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kIsotopeFileName[] = "isotope.dat";

}  // namespace

IsotopeTable read_isotope_file(std::istream& input, const std::string& file_name) {
    IsotopeTable table;
    FreeFormatReader reader(input, file_name);
    try {
        for (int z = 1; z <= kIsotopeTableTopZ; ++z) {
            auto& slots = table.elements[z - 1];
            reader.start_list();
            reader.next_word();  // element symbol
            if (reader.next_integer() != z) throw EngineStop({"Data File Error (isotope.dat)"});
            for (Isotope& slot : slots) slot.mass_amu = reader.next_real();
            reader.start_list();
            reader.next_word();
            for (Isotope& slot : slots) slot.abundance = reader.next_real() * kFractionPerPercent;
        }
    } catch (const FreeFormatError& error) {
        throw EngineStop({read_error_line(error)});
    }
    return table;
}

void expand_isotopes(const IsotopeTable& table, std::array<ElementColumn, kMaxColumns>& columns) {
    for (ElementColumn& column : columns) {
        if (is_empty_column(column)) continue;
        // Z is checked against the table's range when the input is read.
        column.isotopes = table.of_z(static_cast<int>(std::trunc(column.z)));
        if (!column.chosen_mass_amu) continue;
        column.isotopes.fill(Isotope{});
        column.isotopes[0] = Isotope{*column.chosen_mass_amu, 1.0};
    }
}

IsotopeTable read_isotope_data(const DataFileLocator& files) {
    const auto path = files.find(kIsotopeFileName);
    std::ifstream file(path);
    if (!file)
        throw EngineStop({std::string("Cannot open file  ") + kIsotopeFileName},
                         /*wait_for_key=*/true);
    return read_isotope_file(file, kIsotopeFileName);
}

void read_isotope_table(const RunContext& context, EngineState& state) {
    expand_isotopes(read_isotope_data(context.data_files), state.columns);
}

Isotope average_mass_isotope(const ElementColumn& column) {
    Isotope average;
    for (const Isotope& slot : column.isotopes) {
        average.mass_amu += slot.mass_amu * slot.abundance;
        average.abundance += slot.abundance;
    }
    return average;
}

IsotopeList isotopes_to_calculate(const ElementColumn& column, IsotopeTreatment treatment) {
    IsotopeList list;
    auto add = [&list](const Isotope& isotope) {
        if (isotope.mass_amu != 0.0) list.isotopes[list.count++] = isotope;
    };
    if (treatment == IsotopeTreatment::average_mass) {
        add(average_mass_isotope(column));
    } else {
        for (const Isotope& slot : column.isotopes) add(slot);
    }
    return list;
}

}  // namespace sintrel
