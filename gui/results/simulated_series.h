#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/model/main_parameters.h"
#include "gui/results/element_slots.h"
#include "gui/results/series.h"
#include "gui/results/yield_scale.h"

// The simulated series of the results window and how they are filled from
// the result folder. A series is read from its file once per run: a loader
// passes over a series that already holds points, and ClearSimulatedSeries
// is what makes the next read happen. A series is shown while its check box
// is checked.
namespace korvane {

struct SimulatedSeries {
    // element[slot][tab]
    std::array<std::array<Series, kResultsTabCount>, kElementSlotCount> element;
    // Index 0: Energy Spectra tab, 1: Detail tab.
    std::array<Series, kEnergyTabCount> total;
    std::array<Series, kEnergyTabCount> pileup;
};

// Told the path of every depth profile file a loader is about to open (the
// debug message window lists them).
using DepthFileListener = std::function<void(const std::filesystem::path&)>;

// Empties every simulated series; the pile-up boxes follow the main window's
// pile-up choice.
void ClearSimulatedSeries(SimulatedSeries& series, ResultSlots& slots, PileupMode pileup);

// Energy Spectra tab: each checked element's spectrum (key + ".teng"), then
// the total ("MEIS.eng") and the pile-up spectrum ("MEIS.epup") when their
// boxes are checked; yields scaled.
void LoadEnergySeries(SimulatedSeries& series, const ResultSlots& slots,
                      const std::filesystem::path& folder, const YieldScale& scale);

// Detail tab: the same, with each element's layer spectra (key + ".eng"),
// one curve per layer.
void LoadDetailSeries(SimulatedSeries& series, const ResultSlots& slots,
                      const std::filesystem::path& folder, const YieldScale& scale);

// Composition tabs: each checked element's depth profile (key + ".pdepA",
// key + ".pdep").
void LoadCompositionSeries(SimulatedSeries& series, const ResultSlots& slots,
                           const std::filesystem::path& folder,
                           const DepthFileListener& listener = {});
void LoadCompositionE15Series(SimulatedSeries& series, const ResultSlots& slots,
                              const std::filesystem::path& folder);

// A check box was clicked: the four loaders, for the series not read yet.
void RefreshSeries(SimulatedSeries& series, const ResultSlots& slots,
                   const std::filesystem::path& folder, const YieldScale& scale,
                   const DepthFileListener& listener = {});

struct RunResultsInput {
    const std::vector<std::string>& names;  // the run's element list
    const std::filesystem::path& folder;    // the per-instance result folder
    PileupMode pileup;                      // the main window's pile-up choice
    YieldScale scale;
    // Experimental check boxes shown on the Energy Spectra tab.
    std::size_t shown_experimental_boxes = 0;
};

struct ShowRunOutcome {
    // More than one slot was shown before the run: the active tab and every
    // axis stay as they were. Otherwise the zoom of all four charts is reset
    // and the Detail tab becomes active.
    bool keep_view = false;
};

// After a run: names and file keys of the slots, every series emptied and
// read again from the result folder.
ShowRunOutcome ShowRunResults(ResultSlots& slots, SimulatedSeries& series,
                              const RunResultsInput& input, const DepthFileListener& listener = {});

}  // namespace korvane
