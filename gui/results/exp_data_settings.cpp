#include "gui/results/exp_data_settings.h"

#include "gui/model/number_text.h"

namespace korvane {
namespace {

// "HeadSkips         %s": the keys stand in a field of 18 characters.
constexpr std::size_t kKeyWidth = 18;

constexpr std::string_view kHeadSkipsKey = "HeadSkips";
constexpr std::string_view kDoseSwitchKey = "DoseSwitch";
constexpr std::string_view kDoseLineKey = "DoseLine";
constexpr std::string_view kDoseColumnKey = "DoseCol";

void ApplyText(const SettingsDocument& document, std::string_view key, std::string& text) {
    if (const SettingsLine* line = document.Last(key)) text = line->Text(1);
}

}  // namespace

void ApplyExpDataSettings(const SettingsDocument& document, ExpDataSettingsTexts& texts) {
    ApplyText(document, kHeadSkipsKey, texts.head_skips);
    ApplyText(document, kDoseLineKey, texts.dose_line);
    ApplyText(document, kDoseColumnKey, texts.dose_column);
    if (const SettingsLine* line = document.Last(kDoseSwitchKey)) {
        const std::int64_t index = line->Integer(1);
        if (index == kDoseSwitchOn || index == kDoseSwitchOff) {
            texts.dose_switch = static_cast<int>(index);
        }
    }
}

void WriteHeadSkipsLine(SettingsTextWriter& writer, const ExpDataSettingsTexts& texts) {
    writer.Line(kHeadSkipsKey, kKeyWidth, {texts.head_skips});
}

void WriteDoseSettingLines(SettingsTextWriter& writer, const ExpDataSettingsTexts& texts) {
    writer.Line(kDoseSwitchKey, kKeyWidth, {FormatInteger(texts.dose_switch)});
    writer.Line(kDoseLineKey, kKeyWidth, {texts.dose_line});
    writer.Line(kDoseColumnKey, kKeyWidth, {texts.dose_column});
}

int HeadSkipCount(const ExpDataSettingsTexts& texts) {
    return ParseInteger(texts.head_skips);
}

DoseSetting DoseSettingOf(const ExpDataSettingsTexts& texts) {
    if (texts.dose_switch != kDoseSwitchOn) return DoseSetting{.on = false};
    return DoseSetting{.on = true,
                       .line = ParseInteger(texts.dose_line),
                       .column = ParseInteger(texts.dose_column)};
}

}  // namespace korvane
