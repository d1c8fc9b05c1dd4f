#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "gui/model/pixel_point.h"

// The periodic table picker as data: where each element's button sits, what
// it is captioned, the element names, and the result of a pick. The dialog
// only lays out these buttons and reports which one was clicked.
namespace korvane {

inline constexpr int kPeriodicButtonCount = 118;
inline constexpr int kPeriodicButtonSize_px = 24;
inline constexpr int kCancelButtonWidth_px = 60;
inline constexpr int kCancelButtonHeight_px = 20;

struct PeriodicButton {
    int atomic_number = 0;
    std::string_view caption;  // the element symbol ("Uun" ... for 110 to 118)
    PixelPoint top_left;       // in the dialog's client area
};

// The 118 element buttons, index z - 1 for element z.
const std::array<PeriodicButton, kPeriodicButtonCount>& PeriodicButtons();

// Top-left corner of the "Cancel" button, centred below the table.
PixelPoint CancelButtonPosition();

// English name of element z as the picker shows it; empty for 110 to 118 and
// outside 1 to 118.
std::string_view ElementName(int z);

// What a click on an element button yields.
struct PeriodicPick {
    int atomic_number = 0;
    std::string symbol;  // padded to two characters ("O "); three letters from 110 on
    std::string name;    // empty from 110 on
    friend bool operator==(const PeriodicPick&, const PeriodicPick&) = default;
};

// The pick of the button of element z; nothing for z outside 1 to 118.
std::optional<PeriodicPick> PickElement(int z);

// The dialog's state across openings: an element click stores its pick and
// closes with OK; "Cancel" closes and keeps the previous pick.
class PeriodicTablePicker {
public:
    // Stores the pick of element z; false (and nothing stored) outside 1..118.
    bool ClickElement(int z);
    void ClickCancel() {}

    const std::optional<PeriodicPick>& LastPick() const { return last_pick_; }

private:
    std::optional<PeriodicPick> last_pick_;
};

}  // namespace korvane
