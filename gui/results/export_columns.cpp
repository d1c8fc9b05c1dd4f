#include "gui/results/export_columns.h"

#include <optional>

#include "gui/results/result_files.h"

namespace korvane {
namespace {

constexpr std::string_view kTotalSumHeader = "Total";
constexpr std::string_view kFirstExperimentHeader = "Experiment";
constexpr std::string_view kTotalCsvHeader = "Total Spc";
constexpr std::string_view kPileupCsvHeader = "pileup spc";

constexpr std::size_t kEnergyTab = TabIndex(ResultsTab::EnergySpectra);
constexpr std::size_t kDetailTab = TabIndex(ResultsTab::EnergyDetail);

bool ShownAndChecked(const ShownBox& box) {
    return box.visible && box.checked;
}

bool CheckedWithPoints(const ShownBox& box) {
    return box.checked && box.has_points;
}

// The file of that name in the result folder, its name matched without
// regard to case; the plain path when there is none (it then reads as
// missing).
std::filesystem::path ResultPath(const std::filesystem::path& folder, std::string_view name) {
    return FindResultFile(folder, name).value_or(folder / std::string(name));
}

std::string ExperimentHeader(std::size_t position) {
    if (position == 1) return std::string(kFirstExperimentHeader);
    return std::string(kFirstExperimentHeader) + "_" + std::to_string(position);
}

std::vector<CsvColumn> EnergyCsvColumns(const ResultsView& view, bool layer_spectra,
                                        const HeadSkipDetector& detect_head_skips) {
    std::vector<CsvColumn> columns;
    std::size_t experiments = 0;
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        if (!CheckedWithPoints(view.experimental[slot][kEnergyTab])) continue;
        const auto file = FindResultFile(view.folder, ExpCopyFileName(slot));
        if (!file) continue;
        columns.push_back({ExperimentHeader(++experiments), *file,
                           detect_head_skips && !layer_spectra ? detect_head_skips(*file) : 0});
    }
    if (CheckedWithPoints(view.total[kEnergyTab])) {
        if (const auto file = FindResultFile(view.folder, kTotalSpectrumFileName)) {
            columns.push_back({std::string(kTotalCsvHeader), *file, 0});
        }
    }
    if (CheckedWithPoints(view.pileup[kEnergyTab])) {
        if (const auto file = FindResultFile(view.folder, kPileupSpectrumFileName)) {
            columns.push_back({std::string(kPileupCsvHeader), *file, 0});
        }
    }
    for (std::size_t slot = 0; slot < kElementSlotCount; ++slot) {
        if (!CheckedWithPoints(view.elements[slot][kEnergyTab])) continue;
        const std::string& key = view.file_keys[slot];
        const auto file = FindResultFile(
            view.folder, layer_spectra ? LayerSpectraFileName(key) : ElementSpectrumFileName(key));
        if (!file) continue;
        columns.push_back({SeriesTitle(view.element_names[slot]), *file, 0});
    }
    return columns;
}

std::vector<CsvColumn> CompositionCsvColumns(const ResultsView& view, ResultsTab tab) {
    std::vector<CsvColumn> columns;
    for (std::size_t slot = 0; slot < kElementSlotCount; ++slot) {
        if (!CheckedWithPoints(view.elements[slot][TabIndex(tab)])) continue;
        const std::string& key = view.file_keys[slot];
        const auto file = FindResultFile(view.folder, tab == ResultsTab::CompositionA
                                                          ? DepthProfileAFileName(key)
                                                          : DepthProfileE15FileName(key));
        if (!file) continue;
        columns.push_back({SeriesTitle(view.element_names[slot]), *file, 0});
    }
    return columns;
}

}  // namespace

void SetSimulatedView(ResultsView& view, const ResultSlots& slots, const SimulatedSeries& series) {
    const auto shown = [](const CheckBoxState& box, const Series& drawn) {
        return ShownBox{
            .visible = box.visible, .checked = box.checked, .has_points = !drawn.Empty()};
    };
    for (std::size_t slot = 0; slot < kElementSlotCount; ++slot) {
        view.element_names[slot] = slots.elements[slot].name;
        view.file_keys[slot] = slots.elements[slot].file_key;
        for (std::size_t tab = 0; tab < kResultsTabCount; ++tab) {
            view.elements[slot][tab] =
                shown(slots.elements[slot].boxes[tab], series.element[slot][tab]);
        }
    }
    for (std::size_t tab = 0; tab < kEnergyTabCount; ++tab) {
        view.total[tab] = shown(slots.total[tab], series.total[tab]);
        view.pileup[tab] = shown(slots.pileup[tab], series.pileup[tab]);
    }
}

void SetExperimentalView(ResultsView& view, const ExpSlots& slots,
                         const std::function<bool(std::size_t slot, std::size_t tab)>& has_points) {
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        for (std::size_t tab = 0; tab < kEnergyTabCount; ++tab) {
            const CheckBoxState& box = slots[slot].boxes[tab];
            view.experimental[slot][tab] = {.visible = box.visible,
                                            .checked = box.checked,
                                            .has_points = has_points(slot, tab)};
        }
    }
}

std::vector<SumColumn> EnergySumColumns(const ResultsView& view) {
    std::vector<SumColumn> columns;
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        if (!ShownAndChecked(view.experimental[slot][kDetailTab])) continue;
        columns.push_back({ExpSlotCaption(slot), ResultPath(view.folder, ExpCopyFileName(slot)),
                           SumSource::Measured});
    }
    if (ShownAndChecked(view.total[kDetailTab])) {
        columns.push_back({std::string(kTotalSumHeader),
                           ResultPath(view.folder, kTotalSpectrumFileName), SumSource::Total});
    }
    for (std::size_t slot = 0; slot < kElementSlotCount; ++slot) {
        if (!ShownAndChecked(view.elements[slot][kEnergyTab])) continue;
        columns.push_back({view.element_names[slot],
                           ResultPath(view.folder, ElementSpectrumFileName(view.file_keys[slot]))});
    }
    return columns;
}

std::vector<SumColumn> DepthSumColumns(const ResultsView& view) {
    std::vector<SumColumn> columns;
    for (std::size_t slot = 0; slot < kElementSlotCount; ++slot) {
        if (!ShownAndChecked(view.elements[slot][kEnergyTab])) continue;
        columns.push_back({view.element_names[slot],
                           ResultPath(view.folder, DepthProfileE15FileName(view.file_keys[slot]))});
    }
    return columns;
}

std::vector<CsvColumn> CsvColumns(const ResultsView& view, ResultsTab tab,
                                  const HeadSkipDetector& detect_head_skips) {
    switch (tab) {
        case ResultsTab::EnergySpectra:
            return EnergyCsvColumns(view, false, detect_head_skips);
        case ResultsTab::EnergyDetail:
            return EnergyCsvColumns(view, true, detect_head_skips);
        case ResultsTab::CompositionA:
        case ResultsTab::CompositionE15:
            return CompositionCsvColumns(view, tab);
    }
    return {};
}

}  // namespace korvane
