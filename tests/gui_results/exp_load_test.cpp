#include "gui/results/exp_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/results/exp_copy.h"
#include "gui/results/exp_fields.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_results/exp_test_support.h"

namespace korvane {
namespace {

using testing::ChannelSpectrumText;
using testing::ScriptedQuestions;
using testing::TempFolder;
using testing::WriteFile;

ExpReadSettings EnergySettings() {
    ExpReadSettings settings;
    settings.channel_mode = ChannelMode::Energy;
    settings.kev_per_channel = 1.0;
    settings.main_dose_text = "10";
    return settings;
}

// An energy spectrum whose counts all equal `counts`.
std::string FlatSpectrum(int counts) {
    std::string text = "title\n";
    for (int x = 100; x <= 110; ++x) {
        text += std::to_string(x) + " " + std::to_string(counts) + "\n";
    }
    return text;
}

TEST(ExpSlots, CaptionsAndEnergyCopiesAreNumberedFromOne) {
    EXPECT_EQ(ExpSlotCaption(0), "Exp. 1");
    EXPECT_EQ(ExpSlotCaption(9), "Exp. 10");
    EXPECT_EQ(ExpCopyFileName(2), "exp_03.eng");
    EXPECT_EQ(ExpCopyFileName(9), "exp_10.eng");
    const std::filesystem::path folder = std::filesystem::path("results") / "run";
    EXPECT_EQ(ExpCopyPath(folder, 0), folder / "exp_01.eng");
    EXPECT_EQ(ExpCopyPath(folder, 0).parent_path(), folder);
}

TEST(AddExpData, ARemovedSlotIsTheNextOneFilledAndTheOthersKeepTheirData) {
    TempFolder source;
    TempFolder results;
    ExpSlots slots;
    ScriptedQuestions questions;
    for (int i = 1; i <= 3; ++i) {
        const auto file = source / ("part" + std::to_string(i) + ".dat");
        WriteFile(file, FlatSpectrum(i));
        const auto added = AddExpData(slots, file, EnergySettings(), questions, results.Path());
        ASSERT_TRUE(added);
        EXPECT_EQ(added->slot, static_cast<std::size_t>(i - 1));
        EXPECT_EQ(added->header_lines, 1);
    }
    const std::string third_copy = testing::ReadFile(results / "exp_03.eng");

    slots.Remove(1);  // Exp. 2
    EXPECT_FALSE(slots.InUse(1));
    EXPECT_TRUE(slots[1].source_file.empty());
    EXPECT_FALSE(slots[1].boxes[kExpEnergyTab].visible);
    EXPECT_FALSE(slots[1].boxes[kExpDetailTab].visible);
    EXPECT_TRUE(std::filesystem::exists(results / "exp_02.eng")) << "the copy stays";

    const auto fourth = source / "part4.dat";
    WriteFile(fourth, FlatSpectrum(4));
    const auto added = AddExpData(slots, fourth, EnergySettings(), questions, results.Path());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->slot, 1u);
    EXPECT_EQ(ExpSlotCaption(added->slot), "Exp. 2");
    EXPECT_EQ(slots[1].source_file, fourth);
    EXPECT_EQ(slots[1].energy_copy, results / "exp_02.eng");
    EXPECT_TRUE(slots[1].boxes[kExpEnergyTab].visible && slots[1].boxes[kExpEnergyTab].checked);
    EXPECT_EQ(ReadExpCopyPoints(slots[1].energy_copy, slots[1].copy_header_lines, 0, {})[3].y, 4);
    EXPECT_EQ(slots[2].source_file, source / "part3.dat");
    EXPECT_EQ(testing::ReadFile(results / "exp_03.eng"), third_copy);
}

TEST(AddExpData, AnEleventhFileOrAMissingFileTakesNoSlot) {
    TempFolder source;
    TempFolder results;
    ExpSlots slots;
    ScriptedQuestions questions;
    const auto file = source / "spectrum.dat";
    WriteFile(file, FlatSpectrum(1));
    EXPECT_FALSE(
        AddExpData(slots, source / "missing.dat", EnergySettings(), questions, results.Path()));
    EXPECT_FALSE(slots.InUse(0));
    for (std::size_t i = 0; i < kExpSlotCount; ++i) {
        ASSERT_TRUE(AddExpData(slots, file, EnergySettings(), questions, results.Path()));
    }
    EXPECT_FALSE(AddExpData(slots, file, EnergySettings(), questions, results.Path()));
    EXPECT_EQ(slots.SlotsInUse().size(), kExpSlotCount);
}

TEST(AddExpData, AFileWithABadCountTakesNoSlotAndWritesNoCopy) {
    TempFolder source;
    TempFolder results;
    ExpSlots slots;
    ScriptedQuestions questions;
    const auto file = source / "bad.dat";
    WriteFile(file, "title\n1 5\n2 five\n3 7\n");
    EXPECT_THROW(AddExpData(slots, file, EnergySettings(), questions, results.Path()),
                 ExpDataError);
    EXPECT_FALSE(slots.InUse(0));
    EXPECT_FALSE(std::filesystem::exists(results / "exp_01.eng"));
}

TEST(AddExpData, AFileWithoutDataLinesGivesACopyWithoutPoints) {
    TempFolder source;
    TempFolder results;
    ExpSlots slots;
    ScriptedQuestions questions;
    const auto file = source / "words.dat";
    WriteFile(file, "a title\nno numbers here\n");
    const auto added = AddExpData(slots, file, EnergySettings(), questions, results.Path());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->header_lines, 2);
    EXPECT_TRUE(slots.InUse(0));
    EXPECT_EQ(testing::ReadFile(results / "exp_01.eng"), "a title\nno numbers here\n");
    EXPECT_TRUE(ReadExpCopyPoints(slots[0].energy_copy, slots[0].copy_header_lines, 0, {}).empty());
    EXPECT_TRUE(questions.channel_questions.empty());
}

TEST(AddExpDataDetail, TheDetailBoxOfTheLowestSlotWithoutOneIsShown) {
    ExpSlots slots;
    EXPECT_EQ(AddExpDataDetail(slots), 0u);
    EXPECT_EQ(AddExpDataDetail(slots), 1u);
    EXPECT_TRUE(slots[1].boxes[kExpDetailTab].visible && slots[1].boxes[kExpDetailTab].checked);
    for (std::size_t i = 2; i < kExpSlotCount; ++i) AddExpDataDetail(slots);
    EXPECT_FALSE(AddExpDataDetail(slots));
}

TEST(ExpSlots, ASettingsFileListsSlotsCheckedOnBothEnergyTabs) {
    ExpSlots slots;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        slots.Occupy(slot, "file" + std::to_string(slot), "copy", 1, slot == 3);
        slots.ShowOnDetail(slot);
    }
    slots[1].boxes[kExpEnergyTab].checked = false;
    slots[2].boxes[kExpDetailTab].checked = false;
    slots.Remove(3);
    EXPECT_EQ(slots.SlotsToSave(), (std::vector<std::size_t>{0}));
    slots.Occupy(4, "file4", "copy", 1, true);
    slots.ShowOnDetail(4);
    const std::vector<ExpFileEntry> entries = ExpFileEntries(slots);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].file, "file0");
    EXPECT_FALSE(entries[0].channel_numbers);
    EXPECT_EQ(entries[1].file, "file4");
    EXPECT_TRUE(entries[1].channel_numbers);
}

TEST(RereadExpData, NewCalibrationNoQuestionAndNoSecondNormalisation) {
    TempFolder source;
    TempFolder results;
    ExpSlots slots;
    // A channel spectrum with a dose of 20 in its second header line.
    const auto file = source / "dosed.dat";
    WriteFile(file,
              "title\nDose 20\n" + ChannelSpectrumText("", 1, 50, [](int) { return 8; }).substr(1));
    ExpReadSettings first = EnergySettings();
    first.channel_mode = ChannelMode::Ask;
    first.dose = {.on = true, .line = 2, .column = 2};
    ScriptedQuestions questions;
    questions.answers = {true, true};  // normalise to 10; channels
    ASSERT_TRUE(AddExpData(slots, file, first, questions, results.Path()));
    EXPECT_EQ(questions.dose_questions.size(), 1u);
    EXPECT_TRUE(slots[0].channel_numbers);
    auto points = ReadExpCopyPoints(slots[0].energy_copy, slots[0].copy_header_lines, 0, {});
    EXPECT_DOUBLE_EQ(points[5].y, 4.0) << "halved on the first reading";

    const auto other = source / "other.dat";
    WriteFile(other, FlatSpectrum(3));
    ASSERT_TRUE(AddExpData(slots, other, EnergySettings(), questions, results.Path()));

    // Re-read at 2 keV per channel with the header count of the dialog.
    ExpReadSettings again = first;
    again.header_lines = 2;
    again.kev_per_channel = 2.0;
    std::filesystem::remove(other);
    const std::vector<ExpRereadFailure> failures = RereadExpData(slots, again, results.Path());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].slot, 1u);
    EXPECT_NE(failures[0].message.find("other.dat"), std::string::npos);

    points = ReadExpCopyPoints(slots[0].energy_copy, slots[0].copy_header_lines, 0, {});
    // Channels 1..50 at 2 keV: bins from 0 to 102 keV, 2 keV wide, holding
    // the file's own counts (no second question, no halving).
    ASSERT_EQ(points.size(), 52u);
    EXPECT_DOUBLE_EQ(points[1].x, 3.0);
    EXPECT_DOUBLE_EQ(points[1].y, 8.0);
    EXPECT_EQ(questions.dose_questions.size(), 1u);
    EXPECT_EQ(questions.channel_questions.size(), 1u);
}

}  // namespace
}  // namespace korvane
