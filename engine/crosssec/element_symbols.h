#pragma once

#include <string_view>

namespace sintrel {

// Chemical symbols of Z = 1 .. 103, for naming nuclei in cross-section files
// ("28Si", "16O") and in messages.
inline constexpr int kHighestSymbolZ = 103;

// Z of a symbol, matched exactly ("Si", not "SI"); 0 for an unknown symbol.
int z_of_symbol(std::string_view symbol);

// Symbol of Z; "?" outside 1 .. 103.
std::string_view symbol_of_z(int z);

}  // namespace sintrel
