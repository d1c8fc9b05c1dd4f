#include "gui/results/simulated_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;
using Names = std::vector<std::string>;

constexpr std::size_t kEnergy = TabIndex(ResultsTab::EnergySpectra);
constexpr std::size_t kDetail = TabIndex(ResultsTab::EnergyDetail);
constexpr std::size_t kDepthA = TabIndex(ResultsTab::CompositionA);
constexpr std::size_t kDepthE15 = TabIndex(ResultsTab::CompositionE15);

// A result folder in which every file tells where it came from by its first
// yield: the element spectra of three silicon columns and one oxygen column
// (lower-case total files, as the engine writes them).
class ResultsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* keys[] = {"14a", "14b", "14c", "08"};
        for (int k = 0; k < 4; ++k) {
            const std::string y = std::to_string(k + 1);
            WriteFile(folder / (std::string(keys[k]) + ".teng"), "100 " + y + "\n101 " + y + "\n");
            WriteFile(folder / (std::string(keys[k]) + ".eng"), "100 " + y + "\n\n90 " + y + "\n");
            WriteFile(folder / (std::string(keys[k]) + ".pdepA"), "0 0." + y + "\n10 0.5\n");
            WriteFile(folder / (std::string(keys[k]) + ".pdep"), "1 0." + y + " 2\n3 0.5 2\n");
        }
        WriteFile(folder / "meis.eng", "100 50\n");
        WriteFile(folder / "meis.epup", "200 0.5\n");
    }

    RunResultsInput Input(const Names& names, PileupMode pileup = PileupMode::Pileup,
                          std::size_t experimental = 0) {
        return RunResultsInput{names, folder.Path(), pileup, YieldScale{}, experimental};
    }

    TempFolder folder;
    ResultSlots slots;
    SimulatedSeries series;
};

TEST_F(ResultsFolder, ARunOfThreeSiliconColumnsAndOxygenFillsEverySlotFromItsOwnFiles) {
    const Names names{"Si_a", "Si_b", "Si_c", "O"};
    std::vector<std::string> opened;
    const ShowRunOutcome outcome = ShowRunResults(
        slots, series, Input(names),
        [&opened](const std::filesystem::path& path) { opened.push_back(path.string()); });
    // A first run: the view is reset and the Detail tab shown.
    EXPECT_FALSE(outcome.keep_view);
    const char* keys[] = {"14a", "14b", "14c", "08"};
    for (std::size_t k = 0; k < 4; ++k) {
        const double y = static_cast<double>(k + 1);
        EXPECT_EQ(slots.elements[k].name, names[k]);
        EXPECT_EQ(slots.elements[k].file_key, keys[k]);
        EXPECT_EQ(series.element[k][kEnergy].Points(),
                  (std::vector<SeriesPoint>{{100, y}, {101, y}}));
        EXPECT_EQ(series.element[k][kDetail].curves.size(), 2u);
        EXPECT_EQ(series.element[k][kDepthA].Points().front(), (SeriesPoint{0, y / 10}));
        EXPECT_EQ(series.element[k][kDepthE15].Points().front(), (SeriesPoint{1, y / 10}));
        EXPECT_EQ(opened.at(k), (folder / (std::string(keys[k]) + ".pdepA")).string());
    }
    for (std::size_t t = 0; t < kEnergyTabCount; ++t) {
        EXPECT_EQ(series.total[t].Points(), (std::vector<SeriesPoint>{{100, 50}}));
        EXPECT_EQ(series.pileup[t].Points(), (std::vector<SeriesPoint>{{200, 0.5}}));
    }
    for (std::size_t k = 4; k < kElementSlotCount; ++k) {
        for (const Series& one : series.element[k]) EXPECT_TRUE(one.Empty());
    }
}

TEST_F(ResultsFolder, OneElementShowsOneBoxPerTab) {
    ShowRunResults(slots, series, Input({"O"}));
    for (std::size_t t = 0; t < kResultsTabCount; ++t) {
        std::size_t shown = 0;
        for (const ElementSlot& slot : slots.elements) shown += slot.boxes[t].visible ? 1 : 0;
        EXPECT_EQ(shown, 1u) << "tab " << t;
        EXPECT_TRUE(slots.elements[0].boxes[t].checked);
    }
    EXPECT_EQ(slots.elements[0].file_key, "08");
    EXPECT_EQ(slots.elements[1].file_key, "");
    EXPECT_EQ(series.element[0][kEnergy].Points().front(), (SeriesPoint{100, 4}));
    // A single silicon column has the key 14, which this folder does not hold.
    ShowRunResults(slots, series, Input({"Si_a"}));
    EXPECT_EQ(slots.elements[0].file_key, "14");
    EXPECT_TRUE(series.element[0][kEnergy].Empty());
}

TEST_F(ResultsFolder, ALaterRunKeepsTheViewWhenMoreThanOneSlotWasShown) {
    EXPECT_FALSE(ShowRunResults(slots, series, Input({"Si_a"})).keep_view);
    // One element box shown, plus one experimental box: two slots.
    EXPECT_TRUE(
        ShowRunResults(slots, series, Input({"Si_a", "Si_b"}, PileupMode::Pileup, 1)).keep_view);
    EXPECT_TRUE(ShowRunResults(slots, series, Input({"Si_a"})).keep_view);
    EXPECT_FALSE(ShowRunResults(slots, series, Input({"Si_a"})).keep_view);
}

TEST_F(ResultsFolder, WithoutPileupThePileupBoxesAreHiddenAndNothingIsDrawn) {
    ShowRunResults(slots, series, Input({"Si_a"}, PileupMode::NoPileup));
    for (std::size_t t = 0; t < kEnergyTabCount; ++t) {
        EXPECT_EQ(slots.pileup[t], CheckBoxState{});
        EXPECT_TRUE(series.pileup[t].Empty());
        EXPECT_EQ(slots.total[t], (CheckBoxState{.visible = true, .checked = true}));
    }
}

TEST_F(ResultsFolder, ASeriesIsReadOncePerRun) {
    const Names names{"Si_a", "Si_b", "Si_c", "O"};
    ShowRunResults(slots, series, Input(names));
    WriteFile(folder / "14a.teng", "100 99\n");
    // An unchecked box hides its series; checking it again shows what was read.
    slots.elements[0].boxes[kEnergy].checked = false;
    RefreshSeries(series, slots, folder.Path(), YieldScale{});
    slots.elements[0].boxes[kEnergy].checked = true;
    RefreshSeries(series, slots, folder.Path(), YieldScale{});
    EXPECT_EQ(series.element[0][kEnergy].Points().front(), (SeriesPoint{100, 1}));
    // Emptied, it is read again.
    ClearSimulatedSeries(series, slots, PileupMode::Pileup);
    RefreshSeries(series, slots, folder.Path(), YieldScale{});
    EXPECT_EQ(series.element[0][kEnergy].Points().front(), (SeriesPoint{100, 99}));
}

TEST_F(ResultsFolder, AnUncheckedBoxIsNotRead) {
    const Names names{"Si_a", "Si_b"};
    SetElementNames(slots, names);
    SetFileKeys(slots, names);
    slots.elements[0].boxes[kDetail].checked = false;
    slots.total[0].checked = false;
    RefreshSeries(series, slots, folder.Path(), YieldScale{});
    EXPECT_FALSE(series.element[0][kEnergy].Empty());
    EXPECT_TRUE(series.element[0][kDetail].Empty());
    EXPECT_TRUE(series.total[0].Empty());
    EXPECT_FALSE(series.total[1].Empty());
}

TEST(ElementSlots, CaptionsAreTheNamesTitlesTheirFirstTwoCharacters) {
    ResultSlots slots;
    SetElementNames(slots, {"Si_a", "O"});
    EXPECT_EQ(slots.elements[0].name, "Si_a");
    EXPECT_EQ(SeriesTitle(slots.elements[0].name), "Si");
    EXPECT_EQ(SeriesTitle(slots.elements[1].name), "O");
    // Freed slots lose their names and boxes.
    SetElementNames(slots, {"Hf"});
    EXPECT_EQ(slots.elements[1].name, "");
    EXPECT_EQ(slots.elements[1].boxes[kEnergy], CheckBoxState{});
    EXPECT_EQ(CountShownSlots(slots, 2), 3u);
}

}  // namespace
}  // namespace korvane
