#include "gui/model/periodic_table.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gui/model/element_table.h"

namespace korvane {
namespace {

TEST(PeriodicTable, PickResults) {
    struct Case {
        int z;
        const char* symbol;
        const char* name;
    };
    const Case cases[] = {
        {10, "Ne", "Neon"},
        {8, "O ", "Oxygen"},
        {1, "H ", "Hydrogen"},
        {12, "Mg", "Mgnesium"},
        {85, "At", "Astantine"},
        {103, "Lr", "Lawrencium"},
        {104, "Rf", "Rutherfordium"},
        {109, "Mt", "Meitnerium"},
        {110, "Uun", ""},
        {118, "Uuo", ""},
    };
    for (const Case& c : cases) {
        const std::optional<PeriodicPick> pick = PickElement(c.z);
        ASSERT_TRUE(pick) << c.z;
        EXPECT_EQ(pick->atomic_number, c.z);
        EXPECT_EQ(pick->symbol, c.symbol) << c.z;
        EXPECT_EQ(pick->name, c.name) << c.z;
    }
    EXPECT_FALSE(PickElement(0));
    EXPECT_FALSE(PickElement(119));
}

TEST(PeriodicTable, PickedSymbolsMatchTheElementTableUpToLr) {
    for (int z = 1; z <= kElementCount; ++z) EXPECT_EQ(PickElement(z)->symbol, ZToSymbol(z));
    // Rf and beyond are offered but are not elements of the table.
    EXPECT_FALSE(IsElementSymbol(PickElement(104)->symbol));
}

TEST(PeriodicTable, ButtonPositions) {
    // x = 7 + 26 (group - 1), y = 7 + 26 (period - 1); f-block rows below.
    struct Case {
        int z;
        int group;  // 0: f-block row
        int period;
        PixelPoint expected;
    };
    auto main_table = [](int group, int period) {
        return PixelPoint{7 + 26 * (group - 1), 7 + 26 * (period - 1)};
    };
    const Case cases[] = {
        {1, 1, 1, main_table(1, 1)},   {2, 18, 1, main_table(18, 1)},
        {5, 13, 2, main_table(13, 2)}, {18, 18, 3, main_table(18, 3)},
        {26, 8, 4, main_table(8, 4)},  {54, 18, 5, main_table(18, 5)},
        {56, 2, 6, main_table(2, 6)},  {71, 3, 6, main_table(3, 6)},
        {72, 4, 6, main_table(4, 6)},  {86, 18, 6, main_table(18, 6)},
        {103, 3, 7, main_table(3, 7)}, {118, 18, 7, main_table(18, 7)},
        {57, 0, 0, {59, 202}},         {70, 0, 0, {59 + 26 * 13, 202}},
        {89, 0, 0, {59, 228}},         {102, 0, 0, {59 + 26 * 13, 228}},
    };
    const auto& buttons = PeriodicButtons();
    for (const Case& c : cases) {
        const PeriodicButton& button = buttons[static_cast<std::size_t>(c.z - 1)];
        EXPECT_EQ(button.atomic_number, c.z);
        EXPECT_EQ(button.top_left, c.expected) << c.z;
    }
    EXPECT_EQ(buttons[9].caption, "Ne");
    EXPECT_EQ(buttons[109].caption, "Uun");
    EXPECT_EQ(CancelButtonPosition(), (PixelPoint{202, 260}));
}

TEST(PeriodicTable, NoTwoButtonsOverlap) {
    std::set<std::pair<int, int>> places;
    for (const PeriodicButton& button : PeriodicButtons()) {
        EXPECT_TRUE(places.insert({button.top_left.x, button.top_left.y}).second)
            << button.atomic_number;
        EXPECT_EQ(button.top_left.x % 26, 7 % 26) << button.atomic_number;
    }
}

TEST(PeriodicTable, CancelKeepsThePreviousPick) {
    PeriodicTablePicker picker;
    EXPECT_FALSE(picker.LastPick());
    EXPECT_TRUE(picker.ClickElement(14));
    picker.ClickCancel();
    ASSERT_TRUE(picker.LastPick());
    EXPECT_EQ(picker.LastPick()->symbol, "Si");
    EXPECT_FALSE(picker.ClickElement(200));
    EXPECT_EQ(picker.LastPick()->atomic_number, 14);
}

}  // namespace
}  // namespace korvane
