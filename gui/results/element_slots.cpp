#include "gui/results/element_slots.h"

#include <algorithm>

#include "gui/results/file_keys.h"

namespace korvane {
namespace {

constexpr std::size_t kSeriesTitleLength = 2;
constexpr CheckBoxState kShownChecked{.visible = true, .checked = true};
constexpr CheckBoxState kHidden{};

}  // namespace

void SetElementNames(ResultSlots& slots, const std::vector<std::string>& names) {
    slots.total.fill(kShownChecked);
    slots.pileup.fill(kShownChecked);
    for (std::size_t k = 0; k < kElementSlotCount; ++k) {
        ElementSlot& slot = slots.elements[k];
        const bool named = k < names.size();
        slot.name = named ? names[k] : std::string();
        slot.boxes.fill(named ? kShownChecked : kHidden);
    }
}

void SetFileKeys(ResultSlots& slots, const std::vector<std::string>& names) {
    const std::vector<std::string> shown(
        names.begin(),
        names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kElementSlotCount)));
    const std::vector<std::string> keys = FileKeys(shown);
    for (std::size_t k = 0; k < kElementSlotCount; ++k) {
        slots.elements[k].file_key = k < keys.size() ? keys[k] : std::string();
    }
}

void ApplyPileupChoice(ResultSlots& slots, PileupMode pileup) {
    slots.pileup.fill(pileup == PileupMode::Pileup ? kShownChecked : kHidden);
}

std::size_t CountShownSlots(const ResultSlots& slots, std::size_t shown_experimental_boxes) {
    const auto shown_elements = static_cast<std::size_t>(
        std::count_if(slots.elements.begin(), slots.elements.end(), [](const ElementSlot& slot) {
            return slot.boxes[TabIndex(ResultsTab::EnergySpectra)].visible;
        }));
    return shown_elements + shown_experimental_boxes;
}

std::string SeriesTitle(std::string_view name) {
    return std::string(name.substr(0, kSeriesTitleLength));
}

}  // namespace korvane
