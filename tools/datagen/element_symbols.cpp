/*
 * Maps an atomic number to its chemical symbol by indexing a fixed table in atomic-number order,
 * and throws for any Z outside 1..kLastElementZ.
 */
#include "tools/datagen/element_symbols.h"

#include <array>
#include <stdexcept>
#include <string>

namespace sintrel::datagen {

namespace {

// Entry z - 1 holds element z, so the symbols must stay in atomic-number order with none skipped.
constexpr std::array<std::string_view, kLastElementZ> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge",
    "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd",
    "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd",
    "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U"};

}  // namespace

std::string_view element_symbol(int z) {
    if (z < 1 || z > kLastElementZ) {
        throw std::out_of_range("no element symbol for Z = " + std::to_string(z));
    }
    // After the range check, z - 1 lies in 0..91, which is inside the array.
    return kSymbols[static_cast<std::size_t>(z - 1)];
}

}  // namespace sintrel::datagen
