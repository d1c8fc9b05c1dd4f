#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/results/export_columns.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

constexpr std::size_t kEnergy = 0;
constexpr std::size_t kDetail = 1;
constexpr std::size_t kCompositionE15 = 3;

const ShownBox kShown{.visible = true, .checked = true, .has_points = true};
const ShownBox kUnchecked{.visible = true, .checked = false, .has_points = true};
const ShownBox kHidden{.visible = false, .checked = true, .has_points = true};

std::vector<std::string> Headers(const std::vector<SumColumn>& columns) {
    std::vector<std::string> headers;
    for (const SumColumn& column : columns) headers.push_back(column.header);
    return headers;
}

std::vector<std::string> FileNames(const std::vector<SumColumn>& columns) {
    std::vector<std::string> names;
    for (const SumColumn& column : columns) names.push_back(column.file.filename().string());
    return names;
}

// Slots: Si_a (14a), Si_b (14b), O (08); measured spectra in slots 0 and 1.
ResultsView View(const std::filesystem::path& folder) {
    ResultsView view;
    view.folder = folder;
    const char* names[] = {"Si_a", "Si_b", "O"};
    const char* keys[] = {"14a", "14b", "08"};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        view.element_names[slot] = names[slot];
        view.file_keys[slot] = keys[slot];
        view.elements[slot].fill(kShown);
    }
    view.experimental[0].fill(kShown);
    view.experimental[1].fill(kShown);
    view.total.fill(kShown);
    view.pileup.fill(kShown);
    return view;
}

TEST(SummationColumns, MeasuredSpectraThenTotalThenElementsByTheirBoxes) {
    struct Case {
        const char* what;
        void (*change)(ResultsView&);
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {"everything shown",
         [](ResultsView&) {},
         {"Exp. 1", "Exp. 2", "Total", "Si_a", "Si_b", "O"}},
        {"Exp. 1 unchecked on the Detail tab but checked on Energy Spectra",
         [](ResultsView& v) { v.experimental[0][kDetail] = kUnchecked; },
         {"Exp. 2", "Total", "Si_a", "Si_b", "O"}},
        {"Exp. 2 unchecked on Energy Spectra only counts by its Detail box",
         [](ResultsView& v) { v.experimental[1][kEnergy] = kUnchecked; },
         {"Exp. 1", "Exp. 2", "Total", "Si_a", "Si_b", "O"}},
        {"Exp. 2 hidden (slot removed)",
         [](ResultsView& v) { v.experimental[1][kDetail] = kHidden; },
         {"Exp. 1", "Total", "Si_a", "Si_b", "O"}},
        {"Total by the Detail box, not the Energy Spectra one",
         [](ResultsView& v) {
             v.total[kDetail] = kUnchecked;
             v.total[kEnergy] = kShown;
         },
         {"Exp. 1", "Exp. 2", "Si_a", "Si_b", "O"}},
        {"elements by their Energy Spectra boxes",
         [](ResultsView& v) {
             v.elements[1][kEnergy] = kUnchecked;
             v.elements[2][kDetail] = kUnchecked;
         },
         {"Exp. 1", "Exp. 2", "Total", "Si_a", "O"}},
    };
    for (const Case& c : cases) {
        ResultsView view = View("/results");
        c.change(view);
        EXPECT_EQ(Headers(EnergySumColumns(view)), c.headers) << c.what;
    }
}

TEST(SummationColumns, FilesOfTheEnergyAndDepthSums) {
    testing::TempFolder folder;
    // The engine writes the total in lower case; it is found all the same.
    testing::WriteFile(folder / "meis.eng", "");
    const ResultsView view = View(folder.Path());
    const std::vector<SumColumn> energy = EnergySumColumns(view);
    EXPECT_EQ(FileNames(energy), (std::vector<std::string>{"exp_01.eng", "exp_02.eng", "meis.eng",
                                                           "14a.teng", "14b.teng", "08.teng"}));
    EXPECT_EQ(energy[2].file, folder / "meis.eng");
    EXPECT_EQ(energy[3].file, folder / "14a.teng");

    ResultsView depth_view = view;
    depth_view.elements[0][kEnergy] = kUnchecked;
    depth_view.elements[2][kCompositionE15] = kUnchecked;  // only the Energy Spectra box counts
    const std::vector<SumColumn> depth = DepthSumColumns(depth_view);
    EXPECT_EQ(Headers(depth), (std::vector<std::string>{"Si_b", "O"}));
    EXPECT_EQ(FileNames(depth), (std::vector<std::string>{"14b.pdep", "08.pdep"}));
}

TEST(SetSimulatedView, BoxesFromTheSlotsAndPointsFromTheSeries) {
    ResultSlots slots;
    const std::vector<std::string> names{"Si_a", "O", "Si_b"};
    SetElementNames(slots, names);
    SetFileKeys(slots, names);
    slots.elements[1].boxes[kDetail].checked = false;
    slots.pileup[kEnergy] = {.visible = false, .checked = false};
    SimulatedSeries series;
    series.element[2][kEnergy].curves = {{{600.0, 1.0}}};
    series.total[kDetail].curves = {{{600.0, 8.0}}};

    ResultsView view;
    view.folder = "/results";
    view.experimental[0].fill(kShown);
    SetSimulatedView(view, slots, series);

    EXPECT_EQ(view.element_names[2], "Si_b");
    EXPECT_EQ(view.file_keys[0], "14a");
    EXPECT_EQ(view.file_keys[2], "14b");
    EXPECT_EQ(view.file_keys[3], "");
    const auto state = [](const ShownBox& box) {
        return std::vector<bool>{box.visible, box.checked, box.has_points};
    };
    EXPECT_EQ(state(view.elements[2][kEnergy]), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(state(view.elements[0][kEnergy]), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(state(view.elements[1][kDetail]), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(state(view.elements[3][kCompositionE15]), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(state(view.total[kDetail]), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(state(view.total[kEnergy]), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(state(view.pileup[kEnergy]), (std::vector<bool>{false, false, false}));
    // What the results logic does not hold stays as it was.
    EXPECT_EQ(view.folder, "/results");
    EXPECT_EQ(state(view.experimental[0][kDetail]), (std::vector<bool>{true, true, true}));
}

TEST(SetExperimentalView, BoxesFromTheSlotsAndPointsFromTheWindow) {
    ExpSlots slots;
    slots.Occupy(0, "/data/a.dat", "/results/exp_01.eng", 1, false);
    slots.ShowOnDetail(0);
    slots.Occupy(1, "/data/b.dat", "/results/exp_02.eng", 1, false);
    slots[1].boxes[kEnergy].checked = false;
    ResultsView view;
    SetExperimentalView(view, slots,
                        [](std::size_t slot, std::size_t tab) { return slot == 0 || tab == 0; });
    const auto state = [](const ShownBox& box) {
        return std::vector<bool>{box.visible, box.checked, box.has_points};
    };
    EXPECT_EQ(state(view.experimental[0][kEnergy]), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(state(view.experimental[0][kDetail]), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(state(view.experimental[1][kEnergy]), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(state(view.experimental[1][kDetail]), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(state(view.experimental[2][kEnergy]), (std::vector<bool>{false, false, true}));
    // A removed slot's energy copy stays, but it gives no sum column.
    slots.Remove(0);
    SetExperimentalView(view, slots, [](std::size_t, std::size_t) { return false; });
    view.folder = "/results";
    EXPECT_TRUE(EnergySumColumns(view).empty());
}

}  // namespace
}  // namespace korvane
