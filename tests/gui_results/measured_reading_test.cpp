// The reading settings of the results window's measured spectra and the
// header lines of their energy copies.
#include "gui/results/measured_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

MainParameters Calibrated(const std::string& offset, const std::string& kev_per_channel) {
    MainParameters parameters = InitialMainParameters();
    parameters.Text(MainEdit::OffsetChannel) = offset;
    parameters.Text(MainEdit::KeVPerChannel) = kev_per_channel;
    parameters.Text(MainEdit::TotalCurrent) = "12.5";
    return parameters;
}

TEST(MeasuredReadSettingsTest, TakesTheDialogsTextsAndTheMainWindowsCalibration) {
    ExpDataSettingsTexts texts;
    texts.head_skips = "3";
    texts.dose_switch = kDoseSwitchOn;
    texts.dose_line = "2";
    texts.dose_column = "4";
    const ExpReadSettings settings =
        MeasuredReadSettings(texts, Calibrated("-7.5", "2.25"), ChannelMode::Channel);
    EXPECT_EQ(settings.header_lines, 3);
    EXPECT_TRUE(settings.dose.on);
    EXPECT_EQ(settings.dose.line, 2);
    EXPECT_EQ(settings.dose.column, 4);
    EXPECT_EQ(settings.main_dose_text, "12.5");
    EXPECT_EQ(settings.channel_mode, ChannelMode::Channel);
    EXPECT_DOUBLE_EQ(settings.offset_channel, -7.5);
    EXPECT_DOUBLE_EQ(settings.kev_per_channel, 2.25);
    EXPECT_TRUE(settings.ask_dose);
}

TEST(MeasuredReadSettingsTest, AValueThatIsNoNumberIsRefusedByName) {
    struct Case {
        const char* what;
        ExpDataSettingsTexts texts;
        MainParameters parameters;
        const char* named;
    };
    ExpDataSettingsTexts bad_head_skips;
    bad_head_skips.head_skips = "two";
    const Case cases[] = {
        {"header count", bad_head_skips, Calibrated("0", "1"), "two"},
        {"keV per channel", {}, Calibrated("0", "1,5"), "1,5"},
        {"zero channel", {}, Calibrated("x", "1"), "x"},
    };
    for (const Case& c : cases) {
        try {
            MeasuredReadSettings(c.texts, c.parameters, ChannelMode::Ask);
            ADD_FAILURE() << c.what << " was taken";
        } catch (const NumberFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(CopyHeaderLinesTest, OnlyASlotsEnergyCopyHasHeaderLines) {
    ExpSlots slots;
    slots.Occupy(0, "/data/a.dat", "/run/exp_01.eng", 2, false);
    slots.Occupy(3, "/data/b.dat", "/run/exp_04.eng", 5, true);
    EXPECT_EQ(CopyHeaderLines(slots, "/run/exp_01.eng"), 2u);
    EXPECT_EQ(CopyHeaderLines(slots, "/run/exp_04.eng"), 5u);
    EXPECT_EQ(CopyHeaderLines(slots, "/run/79.teng"), 0u);
    EXPECT_EQ(CopyHeaderLines(slots, "/data/a.dat"), 0u);
}

}  // namespace
}  // namespace korvane
