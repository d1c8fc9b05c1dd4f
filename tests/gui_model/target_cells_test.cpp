#include "gui/model/target_cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace korvane {
namespace {

TEST(ElementCell, WordsAndAmounts) {
    struct Case {
        const char* text;
        std::string name;
        std::vector<std::string> amounts;
        std::string_view symbol;
        std::optional<double> first;
        std::optional<double> mean;
    };
    const Case cases[] = {
        {"Si 1.", "Si", {"1."}, "Si", 1.0, 1.0},
        {"O  2.", "O", {"2."}, "O", 2.0, 2.0},
        {"Si_a 2.0", "Si_a", {"2.0"}, "Si", 2.0, 2.0},
        {"Si_a_b 1", "Si_a_b", {"1"}, "Si", 1.0, 1.0},
        {"Si 1.0-3.0", "Si", {"1.0", "3.0"}, "Si", 1.0, 2.0},
        {"Si 1.0 - 2.0--6.0", "Si", {"1.0", "2.0", "6.0"}, "Si", 1.0, 3.0},
        {" -Si 1", "Si", {"1"}, "Si", 1.0, 1.0},
        {"Si 1 x", "Si", {"1", "x"}, "Si", 1.0, std::nullopt},
        {"Si", "Si", {}, "Si", std::nullopt, std::nullopt},
        {"  - ", "", {}, "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ElementCell cell = ParseElementCell(c.text);
        EXPECT_EQ(cell.name, c.name) << c.text;
        EXPECT_EQ(cell.amounts, c.amounts) << c.text;
        EXPECT_EQ(cell.Symbol(), c.symbol) << c.text;
        EXPECT_EQ(cell.FirstAmount(), c.first) << c.text;
        EXPECT_EQ(cell.MeanAmount(), c.mean) << c.text;
        EXPECT_EQ(cell.IsEmpty(), c.name.empty()) << c.text;
    }
}

TEST(ElementCell, CommitRule) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"Si 1.0", true},  {"Si_a 2.0", true}, {"Si 1.0-2.0", true}, {"Si 1.0 2.0 3.0", true},
        {"Si .5", true},   {"Si 1e3", true},   {"", true},  // nothing typed
        {"Si", false},                                      // a name alone
        {"Si ", false},    {"Si 1e-3", false},              // the hyphen cuts it into 1e and 3
        {"Si -1", true},  // the hyphen is a separator: the amount is 1
        {"Si 1,5", false}, {"Si 1 O", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidCellText(c.text), c.valid) << c.text;
}

TEST(ElementCell, SymbolLock) {
    struct Case {
        const char* start;
        const char* typed;
        bool changes_symbol;
    };
    const Case cases[] = {
        {"Si 1.0", "Si 2.0", false}, {"Si 1.0", "Si_a 2.0", false}, {"Si_a 1.0", "Si 1.0", false},
        {"Si 1.0", "O 1.0", true},   {"Si 1.0", "S 1.0", true},  // deleting a letter of the symbol
        {"Si 1.0", "", true},        {"", "O 1.0", true},           {"O  1.", "O 1.5", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangesSymbol(c.start, c.typed), c.changes_symbol)
            << c.start << " -> " << c.typed;
    }
    EXPECT_EQ(SymbolLockedText("Si_a 3.0-4.0"), "Si_a 1.0");
    EXPECT_EQ(PickedElementCellText("O "), "O  1.");
    EXPECT_EQ(PickedElementCellText("Ne"), "Ne 1.");
}

}  // namespace
}  // namespace korvane
