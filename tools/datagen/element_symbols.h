#pragma once

#include <string_view>

namespace sintrel::datagen {

// Highest atomic number of the engine's per-element tables (uranium).
inline constexpr int kLastElementZ = 92;

// Chemical symbol of element z = 1..92 ("H", "He", ...); throws
// std::out_of_range for any other z.
std::string_view element_symbol(int z);

}  // namespace sintrel::datagen
