#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/results/element_slots.h"
#include "gui/results/exp_slots.h"
#include "gui/results/simulated_series.h"

// Which spectra and depth profiles the sums and the CSV export take, read
// from what the results window shows: its check boxes and whether each
// series holds points. Both work on the result files, never on the drawn
// (smoothed or scaled) points.
namespace korvane {

// One check box of the results window and the series it switches.
struct ShownBox {
    bool visible = false;
    bool checked = false;
    bool has_points = false;  // the series holds points
};

// The results window's boxes and series, as the window reports them.
struct ResultsView {
    std::filesystem::path folder;  // the run's result folder
    // Element slot k: its name (caption) and file key; empty for a free slot.
    std::array<std::string, kElementSlotCount> element_names;
    std::array<std::string, kElementSlotCount> file_keys;
    // [slot][tab]: the element boxes of the four tabs.
    std::array<std::array<ShownBox, kResultsTabCount>, kElementSlotCount> elements;
    // [slot][tab]: the experimental boxes of the two energy tabs.
    std::array<std::array<ShownBox, kEnergyTabCount>, kExpSlotCount> experimental;
    // [tab]: the Total and pile-up boxes of the two energy tabs.
    std::array<ShownBox, kEnergyTabCount> total;
    std::array<ShownBox, kEnergyTabCount> pileup;
};

// The simulated part of the view: element names, file keys and boxes from
// the slots, and whether each series holds points. The folder and the
// experimental boxes are left as they are.
void SetSimulatedView(ResultsView& view, const ResultSlots& slots, const SimulatedSeries& series);

// The experimental part of the view: the boxes of the measured spectra's
// slots; has_points(slot, tab) tells whether the slot's series on that
// energy tab holds points.
void SetExperimentalView(ResultsView& view, const ExpSlots& slots,
                         const std::function<bool(std::size_t slot, std::size_t tab)>& has_points);

// What a column of the sums table sums.
enum class SumSource { Element, Measured, Total };

// A column of the sums table: its header and the file summed.
struct SumColumn {
    std::string header;
    std::filesystem::path file;
    SumSource source = SumSource::Element;
    friend bool operator==(const SumColumn&, const SumColumn&) = default;
};

// Columns of the energy sums, in this order: each experimental slot whose
// Detail-tab box is shown and checked (its energy copy, header its
// caption); the total spectrum when the Detail tab's Total box is shown and
// checked (header "Total"); each element slot whose Energy Spectra box is
// shown and checked (its ".teng" spectrum, header its name).
std::vector<SumColumn> EnergySumColumns(const ResultsView& view);

// Columns of the depth sums: each element slot whose Energy Spectra box is
// shown and checked, with its ".pdep" profile; header its name.
std::vector<SumColumn> DepthSumColumns(const ResultsView& view);

// A column of an exported CSV table.
struct CsvColumn {
    std::string header;
    std::filesystem::path file;
    // Header lines to pass over when finding the file's energy range (the
    // detected header count of a measured spectrum; 0 for result files).
    std::size_t header_lines = 0;
    friend bool operator==(const CsvColumn&, const CsvColumn&) = default;
};

// The header count of a measured spectrum's energy copy, as the import
// detects it (and records in the "Head skips" setting).
using HeadSkipDetector = std::function<std::size_t(const std::filesystem::path&)>;

// The columns of the CSV export of a tab, in the order: experimental slots,
// Total, pile-up, element slots. A column is made for a series whose box is
// checked, whose series holds points and whose file exists.
// - Energy Spectra: boxes and series of that tab; energy copies, total and
//   pile-up spectra, element spectra (".teng"). Experimental columns are
//   headed "Experiment", "Experiment_2", ... by their position; the total
//   "Total Spc", the pile-up "pileup spc", elements the first two characters
//   of their names. The detector gives each experimental column its header
//   count (0 without a detector).
// - Detail: the same choice, made with the Energy Spectra boxes and series,
//   with each element's layer spectra (".eng").
// - Composition tabs: element slots by that tab's boxes and series, with
//   ".pdepA" or ".pdep".
std::vector<CsvColumn> CsvColumns(const ResultsView& view, ResultsTab tab,
                                  const HeadSkipDetector& detect_head_skips = {});

}  // namespace korvane
