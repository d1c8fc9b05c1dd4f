#include "gui/results/exp_settings_load.h"

#include <algorithm>

#include "gui/model/exp_file_settings.h"
#include "gui/model/settings_file.h"
#include "gui/results/exp_fields.h"
#include "gui/results/smoothing.h"

namespace korvane {
namespace {

constexpr std::string_view kKeVChannelKey = "keVChannel";
constexpr std::string_view kEnergyKey = "Eng";
constexpr std::string_view kOffsetChannelKey = "OffsetChannel";
constexpr std::string_view kSmoothingKey = "Smoothing";

void ApplyNumber(const SettingsLine& line, double& value) {
    if (const std::optional<double> number = NumberField(line.Word(1))) value = *number;
}

}  // namespace

ExpSettingsLoad ParseExpSettings(const SettingsDocument& document,
                                 const std::filesystem::path& settings_file) {
    const std::filesystem::path folder = settings_file.parent_path();
    ExpSettingsLoad load;
    ExpCalibration calibration;
    for (const SettingsLine& line : document.Lines()) {
        const std::string_view key = line.Key();
        if (key == kKeVChannelKey) {
            ApplyNumber(line, calibration.kev_per_channel);
        } else if (key == kEnergyKey) {
            ApplyNumber(line, calibration.beam_energy_keV);
        } else if (key == kOffsetChannelKey) {
            ApplyNumber(line, calibration.offset_channel);
        } else if (key == kSmoothingKey) {
            load.smoothing = static_cast<int>(
                std::clamp<std::int64_t>(line.Integer(1), 0, kMaxSmoothingHalfWidth));
        } else if (key == kExpFileKey) {
            const std::string stored = line.Text(1);
            if (stored.empty()) continue;
            load.files.push_back({.file = ExpFilePath(folder, stored),
                                  .channel_mode = ChannelModeFromInteger(line.Integer(2)),
                                  .calibration = calibration});
        }
    }
    return load;
}

std::optional<ExpSettingsLoad> LoadExpFromSettings(const std::filesystem::path& settings_file) {
    const std::optional<SettingsDocument> document = ReadSettingsFile(settings_file);
    if (!document) return std::nullopt;
    return ParseExpSettings(*document, settings_file);
}

}  // namespace korvane
