#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/main_parameters.h"

// What the results window shows of a run: ten element slots, each with a
// check box on each of the four tabs, and the Total and pile-up check boxes
// of the two energy tabs. The window draws these states; the handlers change
// them through the functions below.
namespace korvane {

inline constexpr std::size_t kElementSlotCount = 10;

// The tabs of the results window, in their order.
enum class ResultsTab : std::size_t {
    EnergySpectra = 0,   // "Energy Spectra": element spectra (".teng")
    EnergyDetail = 1,    // "Energy Spectra (Detail)": layer spectra (".eng")
    CompositionA = 2,    // "Composition (A)": depth profiles in Angstrom
    CompositionE15 = 3,  // "Composition(atoms/cm2)": depth profiles in 1E15 atoms/cm2
};
inline constexpr std::size_t kResultsTabCount = 4;
// The two energy tabs carry the Total and pile-up check boxes.
inline constexpr std::size_t kEnergyTabCount = 2;

constexpr std::size_t TabIndex(ResultsTab tab) {
    return static_cast<std::size_t>(tab);
}

struct CheckBoxState {
    bool visible = false;
    bool checked = false;
    friend bool operator==(const CheckBoxState&, const CheckBoxState&) = default;
};

struct ElementSlot {
    std::string name;      // check-box caption; empty for a free slot
    std::string file_key;  // stem of the result files; empty for a free slot
    std::array<CheckBoxState, kResultsTabCount> boxes;
};

struct ResultSlots {
    std::array<ElementSlot, kElementSlotCount> elements;
    // Index 0: Energy Spectra tab, 1: Detail tab.
    std::array<CheckBoxState, kEnergyTabCount> total;
    std::array<CheckBoxState, kEnergyTabCount> pileup;
};

// The element list of a run: slots below its length get the names, their
// boxes shown and checked on every tab; the other slots are freed, their
// boxes hidden and unchecked. The Total and pile-up boxes are shown and
// checked. Names beyond the tenth are left out.
void SetElementNames(ResultSlots& slots, const std::vector<std::string>& names);

// The file key of each named slot (FileKeys); the other slots get none.
void SetFileKeys(ResultSlots& slots, const std::vector<std::string>& names);

// The pile-up boxes follow the main window's pile-up choice: shown and
// checked with "pileup", hidden and unchecked otherwise.
void ApplyPileupChoice(ResultSlots& slots, PileupMode pileup);

// Element boxes shown on the Energy Spectra tab plus the experimental boxes
// shown there.
std::size_t CountShownSlots(const ResultSlots& slots, std::size_t shown_experimental_boxes);

// The legend title of an element's series: the first two characters of its
// name ("Si_a" -> "Si").
std::string SeriesTitle(std::string_view name);

}  // namespace korvane
