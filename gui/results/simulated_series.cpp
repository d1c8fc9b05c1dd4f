#include "gui/results/simulated_series.h"

#include <optional>

#include "gui/results/result_files.h"
#include "gui/results/series_loaders.h"

namespace korvane {
namespace {

// A series that is empty and whose box is checked is read from its file (a
// missing file leaves it empty).
template <typename Load>
void LoadWhenWanted(Series& series, const CheckBoxState& box, const std::filesystem::path& folder,
                    const std::string& file_name, Load load) {
    if (!box.checked || !series.Empty()) return;
    const std::optional<std::filesystem::path> path = FindResultFile(folder, file_name);
    if (path) series = load(*path);
}

void LoadEnergyTab(SimulatedSeries& series, const ResultSlots& slots,
                   const std::filesystem::path& folder, const YieldScale& scale, ResultsTab tab,
                   std::string (*element_file)(std::string_view),
                   Series (*load_element)(const std::filesystem::path&, const YieldScale&)) {
    const std::size_t t = TabIndex(tab);
    auto load = [&scale, load_element](const std::filesystem::path& path) {
        return load_element(path, scale);
    };
    auto load_spectrum = [&scale](const std::filesystem::path& path) {
        return LoadEnergySpectrum(path, scale);
    };
    for (std::size_t k = 0; k < kElementSlotCount; ++k) {
        const ElementSlot& slot = slots.elements[k];
        LoadWhenWanted(series.element[k][t], slot.boxes[t], folder, element_file(slot.file_key),
                       load);
    }
    LoadWhenWanted(series.total[t], slots.total[t], folder, std::string(kTotalSpectrumFileName),
                   load_spectrum);
    LoadWhenWanted(series.pileup[t], slots.pileup[t], folder, std::string(kPileupSpectrumFileName),
                   load_spectrum);
}

}  // namespace

void ClearSimulatedSeries(SimulatedSeries& series, ResultSlots& slots, PileupMode pileup) {
    series = SimulatedSeries{};
    ApplyPileupChoice(slots, pileup);
}

void LoadEnergySeries(SimulatedSeries& series, const ResultSlots& slots,
                      const std::filesystem::path& folder, const YieldScale& scale) {
    LoadEnergyTab(series, slots, folder, scale, ResultsTab::EnergySpectra, ElementSpectrumFileName,
                  LoadEnergySpectrum);
}

void LoadDetailSeries(SimulatedSeries& series, const ResultSlots& slots,
                      const std::filesystem::path& folder, const YieldScale& scale) {
    LoadEnergyTab(series, slots, folder, scale, ResultsTab::EnergyDetail, LayerSpectraFileName,
                  LoadLayerSpectra);
}

void LoadCompositionSeries(SimulatedSeries& series, const ResultSlots& slots,
                           const std::filesystem::path& folder, const DepthFileListener& listener) {
    const std::size_t t = TabIndex(ResultsTab::CompositionA);
    for (std::size_t k = 0; k < kElementSlotCount; ++k) {
        const ElementSlot& slot = slots.elements[k];
        if (!slot.boxes[t].checked || !series.element[k][t].Empty()) continue;
        const std::string file_name = DepthProfileAFileName(slot.file_key);
        if (listener) listener(folder / file_name);
        LoadWhenWanted(series.element[k][t], slot.boxes[t], folder, file_name, LoadDepthProfileA);
    }
}

void LoadCompositionE15Series(SimulatedSeries& series, const ResultSlots& slots,
                              const std::filesystem::path& folder) {
    const std::size_t t = TabIndex(ResultsTab::CompositionE15);
    for (std::size_t k = 0; k < kElementSlotCount; ++k) {
        const ElementSlot& slot = slots.elements[k];
        LoadWhenWanted(series.element[k][t], slot.boxes[t], folder,
                       DepthProfileE15FileName(slot.file_key), LoadDepthProfileE15);
    }
}

void RefreshSeries(SimulatedSeries& series, const ResultSlots& slots,
                   const std::filesystem::path& folder, const YieldScale& scale,
                   const DepthFileListener& listener) {
    LoadEnergySeries(series, slots, folder, scale);
    LoadDetailSeries(series, slots, folder, scale);
    LoadCompositionSeries(series, slots, folder, listener);
    LoadCompositionE15Series(series, slots, folder);
}

ShowRunOutcome ShowRunResults(ResultSlots& slots, SimulatedSeries& series,
                              const RunResultsInput& input, const DepthFileListener& listener) {
    const std::size_t shown_before = CountShownSlots(slots, input.shown_experimental_boxes);
    SetElementNames(slots, input.names);
    SetFileKeys(slots, input.names);
    ClearSimulatedSeries(series, slots, input.pileup);
    LoadCompositionSeries(series, slots, input.folder, listener);
    LoadCompositionE15Series(series, slots, input.folder);
    LoadEnergySeries(series, slots, input.folder, input.scale);
    LoadDetailSeries(series, slots, input.folder, input.scale);
    return ShowRunOutcome{.keep_view = shown_before > 1};
}

}  // namespace korvane
