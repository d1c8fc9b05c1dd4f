#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/exp_file_settings.h"
#include "gui/results/element_slots.h"

// The ten places for measured spectra in the results window. Each slot has a
// check box on each of the two energy tabs; a slot is in use while its box on
// the Energy Spectra tab is shown.
namespace korvane {

inline constexpr std::size_t kExpSlotCount = 10;

// Index of the two energy tabs in ExpSlot::boxes.
inline constexpr std::size_t kExpEnergyTab = 0;  // "Energy Spectra"
inline constexpr std::size_t kExpDetailTab = 1;  // "Energy Spectra (Detail)"

struct ExpSlot {
    std::filesystem::path source_file;  // the file as read; empty while free
    std::filesystem::path energy_copy;  // exp_NN.eng in the result folder
    // Header lines at the top of the energy copy (at most ten).
    int copy_header_lines = 0;
    // True when the file's first column held channel numbers, which were
    // turned into energies.
    bool channel_numbers = false;
    std::array<CheckBoxState, kEnergyTabCount> boxes;
};

// A slot's caption on its check boxes and its series title: "Exp. " + (slot + 1).
std::string ExpSlotCaption(std::size_t slot);

// The name of a slot's energy copy: "exp_%02d.eng" with slot + 1.
std::string ExpCopyFileName(std::size_t slot);

// The energy copy's path: the result folder joined with the copy's name by
// the platform's separator.
std::filesystem::path ExpCopyPath(const std::filesystem::path& result_folder, std::size_t slot);

class ExpSlots {
public:
    const ExpSlot& operator[](std::size_t slot) const { return slots_.at(slot); }
    ExpSlot& operator[](std::size_t slot) { return slots_.at(slot); }

    bool InUse(std::size_t slot) const;
    // The lowest-numbered slot whose Energy Spectra box is hidden.
    std::optional<std::size_t> LowestFree() const;
    // The lowest-numbered slot whose Detail box is hidden.
    std::optional<std::size_t> LowestFreeDetail() const;

    // A file read into a free slot: its source and energy copy are set and
    // its Energy Spectra box is shown and checked.
    void Occupy(std::size_t slot, const std::filesystem::path& source_file,
                const std::filesystem::path& energy_copy, int copy_header_lines,
                bool channel_numbers);
    // The Detail tab follows: the box there is shown and checked.
    void ShowOnDetail(std::size_t slot);

    // RemoveExpSlot: both boxes hidden, the source cleared, the channel flag
    // reset. The energy copy stays in the result folder.
    void Remove(std::size_t slot);

    // Slots in use, in slot order.
    std::vector<std::size_t> SlotsInUse() const;
    // Slots in use whose boxes on both energy tabs are checked: the files a
    // settings file lists.
    std::vector<std::size_t> SlotsToSave() const;

private:
    std::array<ExpSlot, kExpSlotCount> slots_;
};

// The "ExpFile" lines' entries: the slots to save, with their source files
// and channel flags.
std::vector<ExpFileEntry> ExpFileEntries(const ExpSlots& slots);

}  // namespace korvane
