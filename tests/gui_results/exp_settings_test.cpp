#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/exp_file_settings.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_session.h"
#include "gui/model/unsaved_changes.h"
#include "gui/results/exp_data_settings.h"
#include "gui/results/exp_settings_load.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(ParseExpSettings, KeysTakeEffectInFileOrder) {
    TempFolder folder;
    const auto settings = folder / "run.mei";
    WriteFile(settings,
              "Mode            0\n"
              "ExpFile  early.dat 1\n"
              "keVChannel      2.000000\n"
              "Eng             2000.0\n"
              "OffsetChannel   12\n"
              "Smoothing         7\n"
              "ExpFile  parts\\late.dat 0\n"
              "keVChannel      not-a-number\n"
              "ExpFile  \"with blank.dat\" -1\n"
              "ExpFile  (null) 1\n");
    const std::optional<ExpSettingsLoad> load = LoadExpFromSettings(settings);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->smoothing, 7);
    ASSERT_EQ(load->files.size(), 3u);

    EXPECT_EQ(load->files[0].file, folder / "early.dat");
    EXPECT_EQ(load->files[0].channel_mode, ChannelMode::Channel);
    // Calibration lines below an ExpFile line do not reach it: the defaults.
    EXPECT_EQ(load->files[0].calibration, (ExpCalibration{0.01, 100.0, 0.0}));

    EXPECT_EQ(load->files[1].file, folder / "parts" / "late.dat");
    EXPECT_EQ(load->files[1].channel_mode, ChannelMode::Energy);
    EXPECT_EQ(load->files[1].calibration, (ExpCalibration{2.0, 2000.0, 12.0}));

    // A value that is no number leaves the calibration as it was.
    EXPECT_EQ(load->files[2].file, folder / "with blank.dat");
    EXPECT_EQ(load->files[2].channel_mode, ChannelMode::Ask);
    EXPECT_EQ(load->files[2].calibration, (ExpCalibration{2.0, 2000.0, 12.0}));

    EXPECT_FALSE(LoadExpFromSettings(folder / "missing.mei"));
}

TEST(ParseExpSettings, SmoothingIsHeldToTheScrollBarsRange) {
    for (const auto& [text, position] :
         std::vector<std::pair<std::string, int>>{{"-4", 0}, {"25", 25}, {"80", 50}}) {
        SettingsDocument document = SettingsDocument::Parse("Smoothing " + text + "\n");
        EXPECT_EQ(ParseExpSettings(document, "x.mei").smoothing, position) << text;
    }
    EXPECT_FALSE(ParseExpSettings(SettingsDocument::Parse("Mode 0\n"), "x.mei").smoothing);
}

TEST(ExpFileSettings, RoundTripThroughTheSettingsWriterAndTheResultsReader) {
    TempFolder program;
    UnsavedChanges changes;
    SettingsSession session(program.Path(), changes);
    const std::vector<ExpFileEntry> entries{{program / "measured" / "au si.dat", true},
                                            {program / "b.dat", false}};
    RegisterExpFileSettings(session.Sections(), [&entries] { return entries; });
    std::filesystem::create_directories(program / "sessions");
    const auto settings = program / "sessions" / "saved.mei";
    session.WriteIniData(settings);

    const std::optional<ExpSettingsLoad> load = LoadExpFromSettings(settings);
    ASSERT_TRUE(load);
    ASSERT_EQ(load->files.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(load->files[i].file, entries[i].file);
        EXPECT_EQ(load->files[i].channel_mode,
                  entries[i].channel_numbers ? ChannelMode::Channel : ChannelMode::Energy);
    }
}

TEST(ExpDataSettings, TheDialogsKeysAreWrittenAndReadBack) {
    ExpDataSettingsTexts texts{
        .head_skips = "3", .dose_switch = kDoseSwitchOn, .dose_line = "2", .dose_column = "4"};
    SettingsTextWriter writer;
    WriteHeadSkipsLine(writer, texts);
    WriteDoseSettingLines(writer, texts);
    EXPECT_EQ(writer.Text(),
              "HeadSkips         3\n"
              "DoseSwitch        0\n"
              "DoseLine          2\n"
              "DoseCol           4\n");

    ExpDataSettingsTexts read;
    ApplyExpDataSettings(SettingsDocument::Parse(writer.Text()), read);
    EXPECT_EQ(read.head_skips, "3");
    EXPECT_EQ(read.dose_switch, kDoseSwitchOn);
    EXPECT_EQ(HeadSkipCount(read), 3);
    const DoseSetting dose = DoseSettingOf(read);
    EXPECT_TRUE(dose.on);
    EXPECT_EQ(dose.line, 2);
    EXPECT_EQ(dose.column, 4);

    // Missing keys and a switch out of range leave the values.
    ExpDataSettingsTexts kept;
    ApplyExpDataSettings(SettingsDocument::Parse("DoseSwitch 5\nMode 0\n"), kept);
    EXPECT_EQ(kept.dose_switch, kDoseSwitchOff);
    EXPECT_EQ(kept.head_skips, "1");
    EXPECT_FALSE(DoseSettingOf(kept).on);

    kept.head_skips = "two";
    EXPECT_THROW(HeadSkipCount(kept), NumberFormatError);
}

}  // namespace
}  // namespace korvane
