#pragma once

#include <string>

#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"
#include "gui/results/exp_read.h"

// The settings of the experimental-data dialog ("Setting"), as typed: the
// header count and the dose choice that every reading of a measured spectrum
// uses.
namespace korvane {

// "Dose Setting" item indices.
inline constexpr int kDoseSwitchOn = 0;
inline constexpr int kDoseSwitchOff = 1;

struct ExpDataSettingsTexts {
    std::string head_skips = "1";      // "Head skips"
    int dose_switch = kDoseSwitchOff;  // "Dose Setting": 0 "On", 1 "Off"
    std::string dose_line = "1";       // "Line"
    std::string dose_column = "2";     // "Col"
};

// The keys HeadSkips, DoseSwitch, DoseLine and DoseCol of a settings file;
// a missing key, or a DoseSwitch other than 0 or 1, leaves its value.
void ApplyExpDataSettings(const SettingsDocument& document, ExpDataSettingsTexts& texts);

// "HeadSkips         %s".
void WriteHeadSkipsLine(SettingsTextWriter& writer, const ExpDataSettingsTexts& texts);
// "DoseSwitch        %d", "DoseLine          %s", "DoseCol           %s".
void WriteDoseSettingLines(SettingsTextWriter& writer, const ExpDataSettingsTexts& texts);

// The header count typed. Throws NumberFormatError when it is no whole
// number.
int HeadSkipCount(const ExpDataSettingsTexts& texts);

// The dose choice with its line and column. Throws NumberFormatError when
// the dose setting is on and the line or column is no whole number.
DoseSetting DoseSettingOf(const ExpDataSettingsTexts& texts);

}  // namespace korvane
