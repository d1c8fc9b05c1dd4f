#include "gui/model/periodic_table.h"

#include "gui/model/element_data.h"
#include "gui/model/element_table.h"

namespace korvane {
namespace {

// Buttons advance by this in both directions.
constexpr int kButtonPitch_px = 26;
// Top-left corner of group 1, period 1.
constexpr int kTableOrigin_px = 7;
// The lanthanide (La..Yb) and actinide (Ac..No) rows below the table.
constexpr int kLanthanideRowY_px = 202;
constexpr int kActinideRowY_px = 228;
constexpr int kFBlockRowX_px = 59;
constexpr int kFirstLanthanide = 57;
constexpr int kLastLanthanide = 70;
constexpr int kFirstActinide = 89;
constexpr int kLastActinide = 102;
constexpr PixelPoint kCancelPosition{202, 260};

// Elements from 110 on carried temporary systematic symbols when the picker
// was drawn; from 104 to 109 the symbols are not in the element table.
constexpr std::array<std::string_view, kPeriodicButtonCount - kElementCount> kSymbolsAbove103{
    "Rf",  "Db",  "Sg",  "Bh",  "Hs",  "Mt",  "Uun", "Uuu",
    "Uub", "Uut", "Uuq", "Uup", "Uuh", "Uus", "Uuo"};
constexpr int kFirstSystematicSymbol = 110;

// Spelled as the picker has always shown them.
constexpr std::array<std::string_view, kFirstSystematicSymbol - 1> kElementNames{
    "Hydrogen",       // 1
    "Helium",         // 2
    "Lithium",        // 3
    "Beryllium",      // 4
    "Boron",          // 5
    "Carbon",         // 6
    "Nitrogen",       // 7
    "Oxygen",         // 8
    "Fluorine",       // 9
    "Neon",           // 10
    "Sodium",         // 11
    "Mgnesium",       // 12
    "Aluminum",       // 13
    "Silicon",        // 14
    "Phosphorus",     // 15
    "Sulfur",         // 16
    "Chlorine",       // 17
    "Argon",          // 18
    "Potassium",      // 19
    "Calcium",        // 20
    "Scandium",       // 21
    "Titanium",       // 22
    "Vanadium",       // 23
    "Chromium",       // 24
    "Manganese",      // 25
    "Iron",           // 26
    "Cobalt",         // 27
    "Nickel",         // 28
    "Cuprum",         // 29
    "Zinc",           // 30
    "Gallium",        // 31
    "Germanium",      // 32
    "Arsenic",        // 33
    "Selenium",       // 34
    "Bromin(e)",      // 35
    "Krypton",        // 36
    "Rubidium",       // 37
    "Strontium",      // 38
    "Yttrium",        // 39
    "Zirconium",      // 40
    "Niobium",        // 41
    "Molybdenum",     // 42
    "Technetium",     // 43
    "Ruthenium",      // 44
    "Rhodium",        // 45
    "Palladium",      // 46
    "Silver",         // 47
    "Cadmium",        // 48
    "Indium",         // 49
    "Tin",            // 50
    "Antimony",       // 51
    "Tellurium",      // 52
    "Iodine",         // 53
    "Xenon",          // 54
    "Cesium",         // 55
    "Barium",         // 56
    "Lanthanum",      // 57
    "Cerium",         // 58
    "Praseodymium",   // 59
    "Neodymium",      // 60
    "Promethium",     // 61
    "Samarium",       // 62
    "Europium",       // 63
    "Gadolinium",     // 64
    "Terbium",        // 65
    "Dysprosium",     // 66
    "Holmium",        // 67
    "Erbium",         // 68
    "Thulium",        // 69
    "Ytterbium",      // 70
    "Lutetium",       // 71
    "Hafnium",        // 72
    "Tantalum",       // 73
    "Tungsten",       // 74
    "Rhenium",        // 75
    "Osmium",         // 76
    "Iridium",        // 77
    "Platinum",       // 78
    "Gold",           // 79
    "Mercury",        // 80
    "Thallium",       // 81
    "Lead",           // 82
    "Bismuth",        // 83
    "Polonium",       // 84
    "Astantine",      // 85
    "Radon",          // 86
    "Francium",       // 87
    "Radium",         // 88
    "Actinium",       // 89
    "Thorium",        // 90
    "Protactinium",   // 91
    "Uranium",        // 92
    "Neptunium",      // 93
    "Plutonium",      // 94
    "Americium",      // 95
    "Curium",         // 96
    "Berkelium",      // 97
    "Californium",    // 98
    "Einsteinium",    // 99
    "Fermium",        // 100
    "Mendelevium",    // 101
    "Nobelium",       // 102
    "Lawrencium",     // 103
    "Rutherfordium",  // 104
    "Dubinum",        // 105
    "Seaborgium",     // 106
    "Bohrium",        // 107
    "Hassium",        // 108
    "Meitnerium",     // 109
};

// Group (1 to 18) and period (1 to 7) of the main-table elements.
struct GroupPeriod {
    int group;
    int period;
};

// The last element of each period, a noble gas in group 18.
constexpr std::array<int, 7> kPeriodEnds{2, 10, 18, 36, 54, 86, 118};
constexpr int kLastGroup = 18;
// Groups 1 and 2 open every period (period 1 holds only H there).
constexpr int kOpeningGroups = 2;

// Place of an element in the main table; the lanthanides and actinides other
// than Lu and Lr have rows of their own and are not asked for.
GroupPeriod GroupAndPeriod(int z) {
    int period = 1;
    while (z > kPeriodEnds[static_cast<std::size_t>(period - 1)]) ++period;
    const int period_end = kPeriodEnds[static_cast<std::size_t>(period - 1)];
    const int period_start =
        period == 1 ? 1 : kPeriodEnds[static_cast<std::size_t>(period - 2)] + 1;
    const int position = z - period_start;
    const bool opens_period = position < kOpeningGroups && !(period == 1 && z == period_end);
    if (opens_period) return {position + 1, period};
    // Counted back from the noble gas: the d-block, then the p-block.
    return {kLastGroup - (period_end - z), period};
}

PixelPoint ButtonPosition(int z) {
    if (z >= kFirstLanthanide && z <= kLastLanthanide) {
        return {kFBlockRowX_px + kButtonPitch_px * (z - kFirstLanthanide), kLanthanideRowY_px};
    }
    if (z >= kFirstActinide && z <= kLastActinide) {
        return {kFBlockRowX_px + kButtonPitch_px * (z - kFirstActinide), kActinideRowY_px};
    }
    const GroupPeriod place = GroupAndPeriod(z);
    return {kTableOrigin_px + kButtonPitch_px * (place.group - 1),
            kTableOrigin_px + kButtonPitch_px * (place.period - 1)};
}

std::string_view Caption(int z) {
    if (z <= kElementCount) return ElementEntries()[static_cast<std::size_t>(z - 1)].symbol;
    return kSymbolsAbove103[static_cast<std::size_t>(z - kElementCount - 1)];
}

std::array<PeriodicButton, kPeriodicButtonCount> BuildButtons() {
    std::array<PeriodicButton, kPeriodicButtonCount> buttons{};
    for (int z = 1; z <= kPeriodicButtonCount; ++z) {
        PeriodicButton& button = buttons[static_cast<std::size_t>(z - 1)];
        button.atomic_number = z;
        button.caption = Caption(z);
        button.top_left = ButtonPosition(z);
    }
    return buttons;
}

}  // namespace

const std::array<PeriodicButton, kPeriodicButtonCount>& PeriodicButtons() {
    static const std::array<PeriodicButton, kPeriodicButtonCount> buttons = BuildButtons();
    return buttons;
}

PixelPoint CancelButtonPosition() {
    return kCancelPosition;
}

std::string_view ElementName(int z) {
    if (z < 1 || z >= kFirstSystematicSymbol) return {};
    return kElementNames[static_cast<std::size_t>(z - 1)];
}

std::optional<PeriodicPick> PickElement(int z) {
    if (z < 1 || z > kPeriodicButtonCount) return std::nullopt;
    PeriodicPick pick;
    pick.atomic_number = z;
    pick.symbol = std::string(Caption(z));
    // Symbols of the element table come padded to two characters, as the
    // target cells expect them.
    if (pick.symbol.size() < 2) pick.symbol.push_back(' ');
    pick.name = std::string(ElementName(z));
    return pick;
}

bool PeriodicTablePicker::ClickElement(int z) {
    std::optional<PeriodicPick> pick = PickElement(z);
    if (!pick) return false;
    last_pick_ = std::move(pick);
    return true;
}

}  // namespace korvane
