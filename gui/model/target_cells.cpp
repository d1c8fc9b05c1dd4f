#include "gui/model/target_cells.h"

#include "gui/model/element_table.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

constexpr std::string_view kPickedAmount = " 1.";
constexpr std::string_view kLockedAmount = " 1.0";
constexpr char kTagSeparator = '_';

bool IsCellSeparator(char c) {
    return c == ' ' || c == '-';
}

}  // namespace

std::vector<std::string> CellWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && IsCellSeparator(text[position])) ++position;
        const std::size_t start = position;
        while (position < text.size() && !IsCellSeparator(text[position])) ++position;
        if (position > start) words.emplace_back(text.substr(start, position - start));
    }
    return words;
}

std::string_view NameSymbol(std::string_view name) {
    return name.substr(0, name.find(kTagSeparator));
}

std::optional<double> ElementCell::FirstAmount() const {
    if (amounts.empty()) return std::nullopt;
    return ReadNumber(amounts.front());
}

std::optional<std::vector<double>> ElementCell::Amounts() const {
    if (amounts.empty()) return std::nullopt;
    std::vector<double> values;
    values.reserve(amounts.size());
    for (const std::string& word : amounts) {
        const std::optional<double> value = ReadNumber(word);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<double> ElementCell::MeanAmount() const {
    const std::optional<std::vector<double>> values = Amounts();
    if (!values) return std::nullopt;
    double sum = 0.0;
    for (double value : *values) sum += value;
    return sum / static_cast<double>(values->size());
}

ElementCell ParseElementCell(std::string_view text) {
    std::vector<std::string> words = CellWords(text);
    ElementCell cell;
    if (words.empty()) return cell;
    cell.name = std::move(words.front());
    cell.amounts.assign(std::make_move_iterator(words.begin() + 1),
                        std::make_move_iterator(words.end()));
    return cell;
}

bool IsEmptyCell(std::string_view text) {
    return CellWords(text).empty();
}

bool IsValidCellText(std::string_view text) {
    const std::vector<std::string> words = CellWords(text);
    if (words.size() == 1) return false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (!ReadNumber(words[i])) return false;
    }
    return true;
}

std::string PickedElementCellText(std::string_view picked_symbol) {
    return std::string(picked_symbol) + std::string(kPickedAmount);
}

bool ChangesSymbol(std::string_view start_text, std::string_view typed_text) {
    return ParseElementCell(start_text).Symbol() != ParseElementCell(typed_text).Symbol();
}

std::string SymbolLockedText(std::string_view start_text) {
    return ParseElementCell(start_text).name + std::string(kLockedAmount);
}

std::optional<std::string> CellTextProblem(std::string_view start_text, std::string_view typed,
                                           bool element_may_change) {
    // Built by appending: GCC 12 warns falsely on a literal put before a
    // temporary string.
    std::string quoted(1, '"');
    quoted += typed;
    quoted += '"';
    const std::vector<std::string> words = CellWords(typed);
    if (words.empty())
        return quoted + " is empty: type an element and its amount, such as \"Pt 1\".";
    if (words.size() == 1) {
        return quoted + " has no amount: type the element and its amount, such as \"" +
               words.front() + " 1\".";
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (!ReadNumber(words[i])) {
            return "\"" + words[i] + "\" in " + quoted +
                   " is not a number (blanks and hyphens separate the amounts, so neither "
                   "negative numbers nor exponents can be typed).";
        }
    }
    const std::string_view symbol = NameSymbol(words.front());
    if (!IsElementSymbol(symbol)) {
        std::string problem(1, '"');
        problem += symbol;
        return problem + "\" is not an element symbol.";
    }
    if (!element_may_change && ChangesSymbol(start_text, typed)) {
        std::string problem = "The element of a PCL or Asym. cell follows its Composition cell (";
        problem += ParseElementCell(start_text).Symbol();
        return problem + "): change the element on the Composition tab.";
    }
    return std::nullopt;
}

}  // namespace korvane
