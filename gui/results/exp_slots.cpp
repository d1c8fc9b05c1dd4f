#include "gui/results/exp_slots.h"

#include <array>
#include <cstdio>

namespace korvane {

std::string ExpSlotCaption(std::size_t slot) {
    return "Exp. " + std::to_string(slot + 1);
}

std::string ExpCopyFileName(std::size_t slot) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "exp_%02zu.eng", slot + 1);
    return name.data();
}

std::filesystem::path ExpCopyPath(const std::filesystem::path& result_folder, std::size_t slot) {
    return result_folder / ExpCopyFileName(slot);
}

bool ExpSlots::InUse(std::size_t slot) const {
    return slots_.at(slot).boxes[kExpEnergyTab].visible;
}

std::optional<std::size_t> ExpSlots::LowestFree() const {
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        if (!InUse(slot)) return slot;
    }
    return std::nullopt;
}

std::optional<std::size_t> ExpSlots::LowestFreeDetail() const {
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        if (!slots_[slot].boxes[kExpDetailTab].visible) return slot;
    }
    return std::nullopt;
}

void ExpSlots::Occupy(std::size_t slot, const std::filesystem::path& source_file,
                      const std::filesystem::path& energy_copy, int copy_header_lines,
                      bool channel_numbers) {
    ExpSlot& target = slots_.at(slot);
    target.source_file = source_file;
    target.energy_copy = energy_copy;
    target.copy_header_lines = copy_header_lines;
    target.channel_numbers = channel_numbers;
    target.boxes[kExpEnergyTab] = {.visible = true, .checked = true};
}

void ExpSlots::ShowOnDetail(std::size_t slot) {
    slots_.at(slot).boxes[kExpDetailTab] = {.visible = true, .checked = true};
}

void ExpSlots::Remove(std::size_t slot) {
    ExpSlot& target = slots_.at(slot);
    for (CheckBoxState& box : target.boxes) box.visible = false;
    target.source_file.clear();
    target.channel_numbers = false;
}

std::vector<std::size_t> ExpSlots::SlotsInUse() const {
    std::vector<std::size_t> in_use;
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        if (InUse(slot)) in_use.push_back(slot);
    }
    return in_use;
}

std::vector<std::size_t> ExpSlots::SlotsToSave() const {
    std::vector<std::size_t> saved;
    for (std::size_t slot : SlotsInUse()) {
        const ExpSlot& one = slots_[slot];
        if (one.boxes[kExpEnergyTab].checked && one.boxes[kExpDetailTab].checked &&
            !one.source_file.empty()) {
            saved.push_back(slot);
        }
    }
    return saved;
}

std::vector<ExpFileEntry> ExpFileEntries(const ExpSlots& slots) {
    std::vector<ExpFileEntry> entries;
    for (std::size_t slot : slots.SlotsToSave()) {
        entries.push_back(
            {.file = slots[slot].source_file, .channel_numbers = slots[slot].channel_numbers});
    }
    return entries;
}

}  // namespace korvane
