#include "gui/results/exp_point_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/results/exp_fields.h"
#include "gui/results/exp_load.h"
#include "gui/results/exp_merge.h"
#include "gui/results/exp_read.h"
#include "gui/results/exp_rebin.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_results/exp_test_support.h"

namespace korvane {
namespace {

using testing::ScriptedQuestions;
using testing::TempFolder;
using testing::WriteFile;

ExpReadSettings EnergySettings() {
    ExpReadSettings settings;
    settings.channel_mode = ChannelMode::Energy;
    settings.kev_per_channel = 0.01;
    settings.main_dose_text = "10";
    return settings;
}

// The message of the ExpDataError the call throws, or "no error".
template <typename Call>
std::string ErrorOf(Call call) {
    try {
        call();
    } catch (const ExpDataError& error) {
        return error.what();
    }
    return "no error";
}

struct BadFile {
    const char* name;
    std::string text;  // a title line, then data
    ExpReadSettings settings;
    const char* line;   // the line the message names
    const char* value;  // the value it quotes
};

// Files whose numbers lie beyond what a spectrum can hold: every one is
// refused with its file and line, whatever way it came to be out of bounds.
std::vector<BadFile> BadFiles() {
    ExpReadSettings channels = EnergySettings();
    channels.channel_mode = ChannelMode::Channel;
    channels.kev_per_channel = 1.0e4;  // the engine's widest channel
    ExpReadSettings dose = EnergySettings();
    dose.header_lines = 2;
    dose.dose = {.on = true, .line = 2, .column = 2};
    dose.main_dose_text = "1e6";
    return {
        // 5e300 keV once made an integer bin index out of range.
        {"huge_x.dat", "title\n1 10\n5e300 20\n", EnergySettings(), "line 3", "5e+300"},
        {"negative_x.dat", "title\n-2e7 10\n1 20\n", EnergySettings(), "line 2", "-20000000"},
        // 1e308 counts summed to "inf" in the energy copy.
        {"huge_count.dat", "title\n1 10\n2 1e308\n3 1e308\n", EnergySettings(), "line 3", "1e+308"},
        {"negative_count.dat", "title\n1 -1e16\n", EnergySettings(), "line 2", "-1e+16"},
        // Channel 2e4 at 1e4 keV per channel is 2e8 keV.
        {"channel.dat", "title\n1 5\n20000 5\n", channels, "line 3", "200000000"},
        // A file dose of 1e-10 against a main-window dose of 1e6 scales
        // every count by 1e16.
        {"dose.dat", "title\nDose 1e-10\n1 1\n2 1\n", dose, "line 3", "1e+16"},
    };
}

TEST(ExpPointLimits, OutOfBoundsValuesAreRefusedNamingFileAndLine) {
    for (const BadFile& bad : BadFiles()) {
        TempFolder folder;
        const auto file = folder / bad.name;
        WriteFile(file, bad.text);
        ScriptedQuestions questions;
        questions.answers = {true};  // normalise the dose
        const std::string message = ErrorOf([&] { ReadExpData(file, bad.settings, questions); });
        EXPECT_NE(message.find(bad.name), std::string::npos) << message;
        EXPECT_NE(message.find(bad.line), std::string::npos) << bad.name << ": " << message;
        EXPECT_NE(message.find(bad.value), std::string::npos) << bad.name << ": " << message;
    }
}

TEST(ExpPointLimits, ValuesAtTheBoundsAreRead) {
    TempFolder folder;
    const auto file = folder / "edges.dat";
    WriteFile(file, "title\n-1e7 -1e15\n0 0\n1e7 1e15\n");
    ScriptedQuestions questions;
    const ExpReadResult read = ReadExpData(file, EnergySettings(), questions);
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.points.front().x, -kMaxExpAbscissa);
    EXPECT_EQ(read.points.back().y, kMaxExpCountMagnitude);
}

TEST(ExpPointLimits, AFileOutOfBoundsTakesNoSlotAndWritesNoCopy) {
    TempFolder source;
    TempFolder results;
    ExpSlots slots;
    ScriptedQuestions questions;
    const auto file = source / "huge_x.dat";
    // One point: its range is three bins, but their index is beyond any
    // integer (the copy once showed it at -1.8e19 keV).
    WriteFile(file, "title\n5e300 20\n");
    EXPECT_THROW(AddExpData(slots, file, EnergySettings(), questions, results.Path()),
                 ExpDataError);
    EXPECT_FALSE(slots.InUse(0));
    EXPECT_FALSE(std::filesystem::exists(results / "exp_01.eng"));
}

TEST(ExpPointLimits, TheMergeRefusesCountsThatTheNormalisationBlowsUp) {
    TempFolder folder;
    const auto part = folder / "part.dat";
    WriteFile(part, "title\n1 1e10\n2 1e10\n");
    const auto output = folder / "merged.dat";
    // 1e10 counts at a dose of 1e-6 normalised to 1e3: 1e19 counts.
    ExpMergeTable table{{part.string(), "0", "10", "1e-6"}};
    const std::string message = ErrorOf([&] { MergeExpFiles(table, 1, true, 1.0e3, output); });
    EXPECT_NE(message.find("part.dat, line 2"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(output));
    // Without the normalisation the same part merges.
    MergeExpFiles(table, 1, false, 1.0e3, output);
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST(CopyBins, EnergiesFarFromZeroForTheWidthAreRefusedNotConverted) {
    // One point: the range is three bins wide, but its index is beyond any
    // integer.
    EXPECT_THROW(CopyBins({{5e300, 1}}, 0.01), ExpDataError);
    EXPECT_THROW(CopyBins({{1e7, 1}}, 1e-300), ExpDataError);
    EXPECT_THROW(CopyBins({{1, 1}, {std::nan(""), 1}, {3, 1}}, 1.0), ExpDataError);
    // Indices up to 2^53 are whole and exact: three bins around the point.
    const std::vector<SeriesPoint> bins = CopyBins({{9.0e15, 1}}, 1.0);
    ASSERT_EQ(bins.size(), 3u);
    EXPECT_NEAR(bins[1].x, 9.0e15, 1.0);
}

}  // namespace
}  // namespace korvane
