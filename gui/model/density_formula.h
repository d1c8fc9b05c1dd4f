#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Chemical formulas of the user density list ("SiO2", "Al2O3", "HfO1.5").
namespace korvane {

// A formula holds at most this many element-amount pairs; a longer one is
// refused.
inline constexpr std::size_t kMaxFormulaPairs = 10;

struct FormulaPair {
    std::string symbol;
    std::string amount;  // as read, or the sum of repeated symbols
    friend bool operator==(const FormulaPair&, const FormulaPair&) = default;
};

struct ParsedFormula {
    std::vector<FormulaPair> pairs;
    bool valid = false;
};

// Reads a formula one character at a time: an upper-case letter starts a
// pair, lower-case letters extend its symbol, digits and "." make its amount
// (an empty amount is "1"); every other character, and anything before the
// first upper-case letter, is ignored. The formula is valid when it has at
// least one and at most kMaxFormulaPairs pairs, every symbol is an element
// symbol and every amount a complete number. In a valid formula a repeated
// symbol is merged into its first pair, which gets the sum of the amounts
// (C2H5OH gives C 2, H 6, O 1). A tagged element name (Si_a) reads as the
// symbol "Sia" and so is never valid.
ParsedFormula ParseFormula(std::string_view text);

}  // namespace korvane
