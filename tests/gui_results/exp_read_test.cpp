#include "gui/results/exp_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/model/number_text.h"
#include "gui/results/exp_copy.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_head_skips.h"
#include "gui/results/exp_text_file.h"
#include "gui/results/series_loaders.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_results/exp_test_support.h"

namespace korvane {
namespace {

using testing::ChannelSpectrumText;
using testing::ScriptedQuestions;
using testing::TempFolder;
using testing::WriteFile;

// The lines of an energy copy after its header, as (x, y).
std::vector<SeriesPoint> CopyData(const std::filesystem::path& copy, std::size_t header_lines) {
    const std::vector<std::string> lines = ReadTextLines(copy);
    std::vector<SeriesPoint> points;
    for (std::size_t i = header_lines; i < lines.size(); ++i) {
        std::array<double, 2> values{};
        EXPECT_EQ(LeadingNumbers(lines[i], values), 2u) << lines[i];
        points.push_back({values[0], values[1]});
    }
    return points;
}

ExpReadSettings ChannelSettings() {
    ExpReadSettings settings;
    settings.header_lines = 1;
    settings.channel_mode = ChannelMode::Ask;
    settings.kev_per_channel = 0.01;
    settings.offset_channel = 0.0;
    settings.main_dose_text = "10";
    return settings;
}

int Count(int channel) {
    return 1000 + channel;
}

TEST(ReadExpData, TenTwentyFourChannelsBecomeEnergiesAndBinsOfTheChannelWidth) {
    TempFolder folder;
    const auto file = folder / "channels.dat";
    WriteFile(file, ChannelSpectrumText("RBS Au/Si", 1, 1024, Count));
    ExpReadSettings settings = ChannelSettings();
    settings.header_lines = DetectHeadSkips(file);
    ASSERT_EQ(settings.header_lines, 1);

    ScriptedQuestions questions;
    questions.answers = {true};
    const ExpReadResult read = ReadExpData(file, settings, questions);
    EXPECT_EQ(questions.channel_questions,
              (std::vector<std::string>{"X-axis == Channel Number ?"}));
    EXPECT_TRUE(questions.dose_questions.empty());
    EXPECT_TRUE(read.channel_numbers);
    EXPECT_EQ(read.kept_header_lines, (std::vector<std::string>{"RBS Au/Si"}));
    ASSERT_EQ(read.points.size(), 1024u);
    for (int c = 1; c <= 1024; ++c) {
        const SeriesPoint& point = read.points[static_cast<std::size_t>(c - 1)];
        EXPECT_NEAR(point.x, c / 100.0, 1e-12);  // 0.01 keV per channel
        EXPECT_EQ(point.y, Count(c));
    }

    const auto copy = folder / "exp_01.eng";
    WriteExpCopy(copy, read.points, read.kept_header_lines, settings.header_lines, 0.01);
    EXPECT_EQ(ReadTextLines(copy).front(), "RBS Au/Si");
    const std::vector<SeriesPoint> bins = CopyData(copy, 1);
    // Bins from trunc(0.01 / 0.01) - 1 = 0 to trunc(10.24 / 0.01) + 1: the
    // last lies above 10.24 keV.
    const auto last_bin = static_cast<int>(std::trunc(10.24 / 0.01)) + 1;
    ASSERT_EQ(bins.size(), static_cast<std::size_t>(last_bin + 1));
    for (int k = 0; k <= last_bin; ++k) {
        const SeriesPoint& bin = bins[static_cast<std::size_t>(k)];
        EXPECT_NEAR(bin.x, 0.005 + 0.01 * k, 1e-9);
        // Bin [0.01 k, 0.01 (k + 1)) holds the interval from channel k to
        // channel k + 1, which carries the count of channel k + 1; channel
        // 1's own count opens the histogram and is not used.
        const double expected = (k >= 1 && k + 1 <= 1024) ? Count(k + 1) : 0.0;
        EXPECT_NEAR(bin.y, expected, 1e-6) << "bin " << k;
    }
    EXPECT_GT(bins.back().x, 10.24);
}

TEST(ReadExpData, AnEnergyFileAtHalfTheChannelWidthSumsTwoCountsPerBin) {
    TempFolder folder;
    const auto file = folder / "half_step.dat";
    std::string text = "energy counts\n";
    std::vector<double> counts;
    for (int i = 0; i <= 40; ++i) {
        counts.push_back(3.0 * i + (i % 3));
        text += FormatFixed(100.0 + 0.5 * i, 1) + " " + FormatFixed(counts.back(), 0) + "\n";
    }
    WriteFile(file, text);
    ExpReadSettings settings = ChannelSettings();
    settings.header_lines = DetectHeadSkips(file);
    settings.kev_per_channel = 1.0;
    ScriptedQuestions questions;
    const ExpReadResult read = ReadExpData(file, settings, questions);
    EXPECT_TRUE(questions.channel_questions.empty()) << "steps of 0.5 are not channels";
    EXPECT_FALSE(read.channel_numbers);

    const auto copy = folder / "exp_01.eng";
    WriteExpCopy(copy, read.points, read.kept_header_lines, settings.header_lines, 1.0);
    const std::vector<SeriesPoint> bins = CopyData(copy, 1);
    // Bins 99..121 keV: [100 + j, 101 + j) holds the points at 100.5 + j and
    // 101 + j, i.e. source points 2j + 1 and 2j + 2.
    ASSERT_EQ(bins.size(), 23u);
    EXPECT_DOUBLE_EQ(bins.front().x, 99.5);
    EXPECT_DOUBLE_EQ(bins.front().y, 0.0);
    for (std::size_t j = 0; j < 20; ++j) {
        EXPECT_DOUBLE_EQ(bins[j + 1].x, 100.5 + static_cast<double>(j));
        EXPECT_DOUBLE_EQ(bins[j + 1].y, counts[2 * j + 1] + counts[2 * j + 2]) << "bin " << j;
    }
    EXPECT_DOUBLE_EQ(bins[21].y, 0.0);
}

TEST(ReadExpData, TheDoseLineOfTheHeaderMayRescaleTheCounts) {
    struct Case {
        const char* name;
        bool dose_on;
        bool ask_dose;
        int dose_line;
        const char* main_dose;
        std::vector<bool> answers;
        bool asked;
        double factor;
        const char* second_header_line;
    };
    const Case cases[] = {
        {"yes halves the counts", true, true, 2, "10", {true}, true, 0.5, " Dose"},
        {"no keeps them", true, true, 2, "10", {false}, true, 1.0, "Dose 20.0"},
        {"equal doses ask nothing", true, true, 2, "20", {}, false, 1.0, "Dose 20.0"},
        {"equal as numbers, not texts", true, true, 2, "20.000", {}, false, 1.0, "Dose 20.0"},
        {"dose setting off", false, true, 2, "10", {}, false, 1.0, "Dose 20.0"},
        {"re-reading never asks", true, false, 2, "10", {}, false, 1.0, "Dose 20.0"},
        {"line without a number", true, true, 1, "10", {}, false, 1.0, "Dose 20.0"},
        {"line beyond the header", true, true, 3, "10", {}, false, 1.0, "Dose 20.0"},
    };
    TempFolder folder;
    const auto file = folder / "dosed.dat";
    WriteFile(file, "title line\nDose 20.0\n100 40\n101 60\n103 80\n");
    for (const Case& c : cases) {
        ExpReadSettings settings = ChannelSettings();
        settings.header_lines = 2;
        settings.dose = {.on = c.dose_on, .line = c.dose_line, .column = 2};
        settings.ask_dose = c.ask_dose;
        settings.main_dose_text = c.main_dose;
        ScriptedQuestions questions;
        questions.answers.assign(c.answers.begin(), c.answers.end());
        const ExpReadResult read = ReadExpData(file, settings, questions);
        if (c.asked) {
            EXPECT_EQ(questions.dose_questions,
                      (std::vector<std::string>{"Do you want to normalize the dose to " +
                                                std::string(c.main_dose) + "?\nFile (" +
                                                file.string() + ") has Value = 20.0"}))
                << c.name;
        } else {
            EXPECT_TRUE(questions.dose_questions.empty()) << c.name;
        }
        EXPECT_DOUBLE_EQ(read.dose_factor, c.factor) << c.name;
        ASSERT_EQ(read.points.size(), 3u) << c.name;
        EXPECT_DOUBLE_EQ(read.points[0].y, 40 * c.factor) << c.name;
        EXPECT_DOUBLE_EQ(read.points[2].y, 80 * c.factor) << c.name;
        ASSERT_EQ(read.kept_header_lines.size(), 2u) << c.name;
        EXPECT_EQ(read.kept_header_lines[1], c.second_header_line) << c.name;
    }
}

TEST(ReadExpData, AYesForAFileDoseOfZeroOrLessKeepsTheCounts) {
    TempFolder folder;
    const auto file = folder / "zero_dose.dat";
    WriteFile(file, "title\nDose 0\n1 5\n2 6\n");
    ExpReadSettings settings = ChannelSettings();
    settings.header_lines = 2;
    settings.dose = {.on = true, .line = 2, .column = 2};
    ScriptedQuestions questions;
    questions.answers = {true};
    const ExpReadResult read = ReadExpData(file, settings, questions);
    EXPECT_EQ(questions.dose_questions.size(), 1u);
    EXPECT_DOUBLE_EQ(read.dose_factor, 1.0);
    EXPECT_EQ(read.kept_header_lines[1], "Dose 0");
}

TEST(ReadExpData, AMainWindowDoseThatIsNoNumberAbortsWhenItMustBeCompared) {
    TempFolder folder;
    const auto file = folder / "dosed.dat";
    WriteFile(file, "title\nDose 20.0\n1 5\n");
    ExpReadSettings settings = ChannelSettings();
    settings.header_lines = 2;
    settings.dose = {.on = true, .line = 2, .column = 2};
    settings.main_dose_text = "ten";
    ScriptedQuestions questions;
    EXPECT_THROW(ReadExpData(file, settings, questions), NumberFormatError);
}

TEST(ReadExpData, ADataLineWhoseCountIsNoNumberIsAnErrorNamingFileAndLine) {
    TempFolder folder;
    const auto file = folder / "bad_count.dat";
    WriteFile(file, "title\n1 10\n2 twelve\n3 14\n");
    ScriptedQuestions questions;
    try {
        ReadExpData(file, ChannelSettings(), questions);
        FAIL() << "no error";
    } catch (const ExpDataError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("bad_count.dat"), std::string::npos) << message;
        EXPECT_NE(message.find("line 3"), std::string::npos) << message;
        EXPECT_NE(message.find("twelve"), std::string::npos) << message;
    }
    EXPECT_TRUE(questions.channel_questions.empty());
}

TEST(ReadExpData, ChannelModeDecidesWhetherTheFirstColumnIsConverted) {
    struct Case {
        const char* name;
        const char* text;
        ChannelMode mode;
        std::vector<bool> answers;
        bool asked;
        bool channels;
    };
    const Case cases[] = {
        {"ask, steps of 1, yes", "t\n10 1\n11 2\n12 3\n", ChannelMode::Ask, {true}, true, true},
        {"ask, steps of 1, no", "t\n10 1\n11 2\n12 3\n", ChannelMode::Ask, {false}, true, false},
        {"ask, a step of 2", "t\n10 1\n11 2\n13 3\n", ChannelMode::Ask, {}, false, false},
        {"ask, one point", "t\n10 1\n", ChannelMode::Ask, {}, false, false},
        {"channels", "t\n10 1\n11 2\n13 3\n", ChannelMode::Channel, {}, false, true},
        {"energies", "t\n10 1\n11 2\n12 3\n", ChannelMode::Energy, {}, false, false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const auto file = folder / "mode.dat";
        WriteFile(file, c.text);
        ExpReadSettings settings = ChannelSettings();
        settings.channel_mode = c.mode;
        settings.kev_per_channel = 2.0;
        settings.offset_channel = 4.0;
        ScriptedQuestions questions;
        questions.answers.assign(c.answers.begin(), c.answers.end());
        const ExpReadResult read = ReadExpData(file, settings, questions);
        EXPECT_EQ(questions.channel_questions.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(read.channel_numbers, c.channels) << c.name;
        // Channel 10 with 2 keV per channel and zero energy at channel 4.
        EXPECT_DOUBLE_EQ(read.points.front().x, c.channels ? 12.0 : 10.0) << c.name;
    }
}

TEST(ReadExpData, AtMost8192PointsAreReadAndOtherLinesAreSkipped) {
    TempFolder folder;
    const auto file = folder / "long.dat";
    std::string text = "title\n";
    for (int i = 0; i < 9000; ++i) {
        text += std::to_string(i) + " 1\n";
        if (i == 5) text += "a comment in the data\n1 2 3\n\n";
    }
    WriteFile(file, text);
    ExpReadSettings settings = ChannelSettings();
    settings.channel_mode = ChannelMode::Energy;
    ScriptedQuestions questions;
    const ExpReadResult read = ReadExpData(file, settings, questions);
    ASSERT_EQ(read.points.size(), kMaxExpPoints);
    EXPECT_DOUBLE_EQ(read.points.back().x, 8191.0);
}

TEST(ReadExpData, OnlyTheFirstTenHeaderLinesAreKept) {
    TempFolder folder;
    const auto file = folder / "long_header.dat";
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "header " + std::to_string(i) + "\n";
    text += "1 5\n2 6\n";
    WriteFile(file, text);
    ExpReadSettings settings = ChannelSettings();
    settings.header_lines = 12;
    settings.channel_mode = ChannelMode::Energy;
    ScriptedQuestions questions;
    const ExpReadResult read = ReadExpData(file, settings, questions);
    ASSERT_EQ(read.kept_header_lines.size(), 10u);
    EXPECT_EQ(read.kept_header_lines.back(), "header 10");
    EXPECT_EQ(read.points.size(), 2u);
    EXPECT_EQ(CopyHeaderLines(read.kept_header_lines, 12), 10);
}

}  // namespace
}  // namespace korvane
