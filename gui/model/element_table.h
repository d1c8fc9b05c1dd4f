#pragma once

#include <string>
#include <string_view>

// The built-in knowledge of the chemical elements: symbols, standard atomic
// masses (u) and natural isotopes. Pure functions over constant tables, safe
// to call from anywhere at any time.
namespace korvane {

// Elements 1 (H) to 103 (Lr) are known.
inline constexpr int kElementCount = 103;

// Atomic number of an element symbol, 0 when the text is none of the 103
// symbols. Leading and trailing control characters and blanks are ignored;
// the comparison is exact and case-sensitive ("Si" and " Si\n" give 14,
// "SI", "si" and "Si x" give 0).
int SymbolToZ(std::string_view symbol);

// True when SymbolToZ(symbol) is not 0.
bool IsElementSymbol(std::string_view symbol);

// The symbol of element z padded to two characters ("O " for 8, "Si" for
// 14); empty when z is outside 1 to 103.
std::string ZToSymbol(int z);

// Standard atomic mass of element z in u; 1.0 when z is outside 1 to 103.
double ZToMass(int z);

// The lowest atomic number whose standard mass (u) is not below the given
// mass; 0 when the mass is above every standard mass (262 u, Lr).
int MassToZ(double mass_u);

// Labels of the natural isotopes whose mass (u) lies above the given mass by
// less than 0.75 or below it by less than 0.01, in table order, each followed
// by ", " ("C12(98.9), " for 12.0); empty when there is none.
std::string IsotopesNearMass(double mass_u);

}  // namespace korvane
