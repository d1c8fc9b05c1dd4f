#pragma once

#include <span>
#include <string_view>

// The constant tables behind the element functions: one entry per element in
// order of Z, and the natural isotopes of H to Hg ordered by Z and then by
// mass number.
namespace korvane {

struct ElementEntry {
    std::string_view symbol;  // plain form: "H", "He", ...
    double standard_mass_u;
};

struct IsotopeEntry {
    std::string_view label;  // symbol, mass number, abundance in % ("Si28(92.2)")
    double mass_u;
};

// Index z - 1 holds element z.
std::span<const ElementEntry> ElementEntries();

std::span<const IsotopeEntry> IsotopeEntries();

}  // namespace korvane
