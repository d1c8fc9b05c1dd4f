#include "gui/model/material_densities.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "gui/model/density_formula.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

using AtomFractions = std::map<std::string, double>;

// Each element's share of the atoms; nothing for an invalid formula or
// amounts that do not add up to more than 0.
std::optional<AtomFractions> FractionsOf(std::string_view formula) {
    const ParsedFormula parsed = ParseFormula(formula);
    if (!parsed.valid) return std::nullopt;
    AtomFractions fractions;
    double total = 0.0;
    for (const FormulaPair& pair : parsed.pairs) {
        const std::optional<double> amount = ReadNumber(pair.amount);
        if (!amount || *amount < 0.0) return std::nullopt;
        fractions[pair.symbol] += *amount;
        total += *amount;
    }
    if (!(total > 0.0)) return std::nullopt;
    for (auto& [symbol, amount] : fractions) amount /= total;
    return fractions;
}

bool SameProportions(const AtomFractions& a, const AtomFractions& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [symbol, fraction] : a) {
        const auto other = b.find(symbol);
        if (other == b.end() || std::abs(other->second - fraction) > kAtomFractionTolerance)
            return false;
    }
    return true;
}

}  // namespace

MaterialDensities MaterialDensities::Parse(std::string_view text) {
    MaterialDensities table;
    std::istringstream lines{std::string(text)};
    int line_number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++line_number;
        std::istringstream words(line);
        std::string formula;
        if (!(words >> formula) || formula.front() == '#') continue;
        std::string density_text;
        words >> density_text;
        std::string material;
        std::getline(words >> std::ws, material);
        const std::optional<double> density = ReadNumber(density_text);
        if (!FractionsOf(formula) || !density || !(*density > 0.0)) {
            throw MaterialTableError("line " + std::to_string(line_number) +
                                     " is not a formula and a density above 0: " + line);
        }
        table.entries_.push_back({formula, *density, material});
    }
    return table;
}

std::optional<MaterialDensity> MaterialDensities::Find(std::string_view query_formula) const {
    const std::optional<AtomFractions> query = FractionsOf(query_formula);
    if (!query) return std::nullopt;
    for (const MaterialDensity& entry : entries_) {
        if (SameProportions(*query, *FractionsOf(entry.formula))) return entry;
    }
    return std::nullopt;
}

MaterialDensities ReadMaterialDensities(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw MaterialTableError("Cannot read the density table " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return MaterialDensities::Parse(text.str());
    } catch (const MaterialTableError& error) {
        throw MaterialTableError("The density table " + path.string() + ": " + error.what());
    }
}

}  // namespace korvane
