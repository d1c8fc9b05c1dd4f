#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of the composition, PCL and asymmetry cells. A cell is a list of
// words separated by blanks or hyphens (a run of them is one separator):
// word 1 is the element name, the words after it are amounts. One amount is
// a uniform value; two or more are a gradient through the layer from the
// first to the last ("Si 1.0-2.0"). A name is an element symbol, optionally
// followed by "_" and a free tag ("Si_a"): the tag makes a separate element
// column of the same element.
namespace korvane {

// The words of a cell text.
std::vector<std::string> CellWords(std::string_view text);

// The element symbol of a name: its part before the first "_".
std::string_view NameSymbol(std::string_view name);

struct ElementCell {
    std::string name;                  // word 1, empty for an empty cell
    std::vector<std::string> amounts;  // words 2 and later, as typed

    bool IsEmpty() const { return name.empty(); }
    bool IsGradient() const { return amounts.size() > 1; }
    std::string_view Symbol() const { return NameSymbol(name); }

    // Word 2 as a number; nothing when it is missing or not a number.
    std::optional<double> FirstAmount() const;

    // Every amount as a number; nothing when the cell has no amount or one
    // of them is not a number. Only such a cell takes part in the layer's
    // sums (mean mass, stopping, areal density).
    std::optional<std::vector<double>> Amounts() const;

    // The mean of all amounts (a gradient counts by its mean in the mass).
    std::optional<double> MeanAmount() const;
};

ElementCell ParseElementCell(std::string_view text);

// A cell without any word.
bool IsEmptyCell(std::string_view text);

// Whether a typed cell text can be committed: it is refused when it is only
// a name, or when a word after the name is not a number. So "1e-3" (which
// the hyphen cuts into "1e" and "3") and negative amounts are refused.
bool IsValidCellText(std::string_view text);

// Why a typed text cannot replace a cell's text `start_text`, in words for
// the user; nothing when it can. It cannot when it has no amount, when an
// amount is not a number, when its symbol is no element symbol, or when it
// names another element than `start_text` where the element may not change
// (`element_may_change` false: the PCL and Asym. cells follow their
// Composition cell).
std::optional<std::string> CellTextProblem(std::string_view start_text, std::string_view typed,
                                           bool element_may_change);

// The text a cell gets when its element is picked from the periodic table:
// the symbol as the table gives it (one-letter symbols padded with a blank)
// and the amount "1.".
std::string PickedElementCellText(std::string_view picked_symbol);

// The element of a cell can only be chosen from the periodic table: typing
// may change the amounts and the tag, not the symbol. This is the text the
// cell returns to when a typed text names another symbol than the cell held
// when editing began (that cell's name and the amount "1.0").
bool ChangesSymbol(std::string_view start_text, std::string_view typed_text);
std::string SymbolLockedText(std::string_view start_text);

}  // namespace korvane
