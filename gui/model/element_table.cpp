#include "gui/model/element_table.h"

#include "gui/model/element_data.h"

namespace korvane {
namespace {

// A mass (u) names an isotope that lies above it by less than this...
constexpr double kIsotopeWindowAbove_u = 0.75;
// ...or below it by less than this.
constexpr double kIsotopeWindowBelow_u = 0.01;

constexpr double kMassOutsideTable_u = 1.0;

// Blanks, tabs, line ends and every other control character.
bool IsControlOrBlank(char c) {
    return static_cast<unsigned char>(c) < 33;
}

bool IsKnownZ(int z) {
    return z >= 1 && z <= kElementCount;
}

}  // namespace

int SymbolToZ(std::string_view symbol) {
    while (!symbol.empty() && IsControlOrBlank(symbol.front())) symbol.remove_prefix(1);
    while (!symbol.empty() && IsControlOrBlank(symbol.back())) symbol.remove_suffix(1);
    const auto elements = ElementEntries();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].symbol == symbol) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool IsElementSymbol(std::string_view symbol) {
    return SymbolToZ(symbol) != 0;
}

std::string ZToSymbol(int z) {
    if (!IsKnownZ(z)) return {};
    std::string padded(ElementEntries()[static_cast<std::size_t>(z - 1)].symbol);
    if (padded.size() < 2) padded.push_back(' ');
    return padded;
}

double ZToMass(int z) {
    if (!IsKnownZ(z)) return kMassOutsideTable_u;
    return ElementEntries()[static_cast<std::size_t>(z - 1)].standard_mass_u;
}

int MassToZ(double mass_u) {
    // The standard masses do not rise strictly with Z (Ar > K, Co > Ni, ...):
    // scanning from the top down, the last element that can hold the mass is
    // the lowest Z that can.
    const auto elements = ElementEntries();
    int z_found = 0;
    for (int z = kElementCount; z >= 1; --z) {
        if (mass_u <= elements[static_cast<std::size_t>(z - 1)].standard_mass_u) z_found = z;
    }
    return z_found;
}

std::string IsotopesNearMass(double mass_u) {
    std::string labels;
    for (const IsotopeEntry& isotope : IsotopeEntries()) {
        const double difference_u = mass_u - isotope.mass_u;
        if (difference_u > -kIsotopeWindowAbove_u && difference_u < kIsotopeWindowBelow_u) {
            labels.append(isotope.label);
            labels.append(", ");
        }
    }
    return labels;
}

}  // namespace korvane
