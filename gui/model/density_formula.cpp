#include "gui/model/density_formula.h"

#include <algorithm>
#include <optional>

#include "gui/model/element_table.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

constexpr std::string_view kImpliedAmount = "1";

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsAmountCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

std::vector<FormulaPair> ReadPairs(std::string_view text) {
    std::vector<FormulaPair> pairs;
    for (char c : text) {
        if (IsUpper(c)) {
            pairs.push_back({std::string(1, c), std::string{}});
        } else if (pairs.empty()) {
            continue;
        } else if (IsLower(c)) {
            pairs.back().symbol.push_back(c);
        } else if (IsAmountCharacter(c)) {
            pairs.back().amount.push_back(c);
        }
    }
    for (FormulaPair& pair : pairs) {
        if (pair.amount.empty()) pair.amount = std::string(kImpliedAmount);
    }
    return pairs;
}

bool AllPairsValid(const std::vector<FormulaPair>& pairs) {
    return std::all_of(pairs.begin(), pairs.end(), [](const FormulaPair& pair) {
        return IsElementSymbol(pair.symbol) && ReadNumber(pair.amount).has_value();
    });
}

std::vector<FormulaPair> MergeRepeatedSymbols(const std::vector<FormulaPair>& pairs) {
    std::vector<FormulaPair> merged;
    std::vector<double> sums;
    std::vector<bool> repeated;
    for (const FormulaPair& pair : pairs) {
        const double amount = *ReadNumber(pair.amount);
        const auto first = std::find_if(merged.begin(), merged.end(), [&](const FormulaPair& m) {
            return m.symbol == pair.symbol;
        });
        if (first == merged.end()) {
            merged.push_back(pair);
            sums.push_back(amount);
            repeated.push_back(false);
        } else {
            const auto index = static_cast<std::size_t>(first - merged.begin());
            sums[index] += amount;
            repeated[index] = true;
        }
    }
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (repeated[i]) merged[i].amount = FormatGeneral(sums[i]);
    }
    return merged;
}

}  // namespace

ParsedFormula ParseFormula(std::string_view text) {
    ParsedFormula formula;
    formula.pairs = ReadPairs(text);
    formula.valid = !formula.pairs.empty() && formula.pairs.size() <= kMaxFormulaPairs &&
                    AllPairsValid(formula.pairs);
    if (formula.valid) formula.pairs = MergeRepeatedSymbols(formula.pairs);
    return formula;
}

}  // namespace korvane
