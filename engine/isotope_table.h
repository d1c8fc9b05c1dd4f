#pragma once

#include <array>
#include <istream>
#include <string>

#include "engine/engine_state.h"
#include "engine/run_context.h"

namespace sintrel {

// Natural isotopes of Z = 1 .. 83 as "isotope.dat" gives them: seven slots
// per element, masses in amu and abundances as fractions.
struct IsotopeTable {
    std::array<std::array<Isotope, kMaxIsotopes>, kIsotopeTableTopZ> elements{};

    const std::array<Isotope, kMaxIsotopes>& of_z(int z) const { return elements.at(z - 1); }
};

// Reads the table: two free-format records per element, in order of Z,
// "symbol, Z, seven masses" and "symbol, seven abundances in percent".
// Throws EngineStop "Data File Error (isotope.dat)" when a record's Z is not
// the expected one, and for a file that ends early or holds a word that is
// not a number.
IsotopeTable read_isotope_file(std::istream& input, const std::string& file_name);

// Gives every non-empty column its isotope slots: the natural isotopes of its
// Z, or, when the column names a mass, that one mass with abundance 1.
void expand_isotopes(const IsotopeTable& table, std::array<ElementColumn, kMaxColumns>& columns);

// Finds "isotope.dat" among the data files and reads it.
IsotopeTable read_isotope_data(const DataFileLocator& files);

// Finds "isotope.dat" among the data files, reads it and expands the columns.
void read_isotope_table(const RunContext& context, EngineState& state);

// The isotopes a column is calculated for, in slot order: each slot with a
// mass (ALL), or one isotope of the abundance-weighted mass (AVEMASS).
struct IsotopeList {
    std::array<Isotope, kMaxIsotopes> isotopes{};
    int count = 0;
};

// The AVEMASS pseudo-isotope: mass = sum of mass x abundance over the slots
// (not divided by the abundance sum), abundance = sum of the abundances.
Isotope average_mass_isotope(const ElementColumn& column);

IsotopeList isotopes_to_calculate(const ElementColumn& column, IsotopeTreatment treatment);

}  // namespace sintrel
