#include "gui/results/measured_reading.h"

#include "gui/model/number_text.h"

namespace korvane {

ExpReadSettings MeasuredReadSettings(const ExpDataSettingsTexts& texts,
                                     const MainParameters& parameters, ChannelMode channel_mode) {
    ExpReadSettings settings;
    settings.header_lines = HeadSkipCount(texts);
    settings.dose = DoseSettingOf(texts);
    settings.main_dose_text = parameters.Text(MainEdit::TotalCurrent);
    settings.channel_mode = channel_mode;
    settings.offset_channel = ParseReal(parameters.Text(MainEdit::OffsetChannel));
    settings.kev_per_channel = ParseReal(parameters.Text(MainEdit::KeVPerChannel));
    return settings;
}

std::size_t CopyHeaderLines(const ExpSlots& slots, const std::filesystem::path& file) {
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot) {
        if (slots[slot].energy_copy == file)
            return static_cast<std::size_t>(slots[slot].copy_header_lines);
    }
    return 0;
}

}  // namespace korvane
