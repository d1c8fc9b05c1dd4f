#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "gui/model/settings_document.h"
#include "gui/results/exp_read.h"

// LoadExpFromSettings: the measured spectra a settings file lists, with the
// calibration in force at each of them.
namespace korvane {

// The calibration a settings file sets for its measured spectra.
struct ExpCalibration {
    double kev_per_channel = 0.01;   // keVChannel
    double beam_energy_keV = 100.0;  // Eng
    double offset_channel = 0.0;     // OffsetChannel
    friend bool operator==(const ExpCalibration&, const ExpCalibration&) = default;
};

struct ExpFileToLoad {
    std::filesystem::path file;
    ChannelMode channel_mode = ChannelMode::Energy;
    // The keVChannel, Eng and OffsetChannel lines above this file's line.
    ExpCalibration calibration;
};

struct ExpSettingsLoad {
    std::optional<int> smoothing;  // the Smoothing key (0 to 50), when given
    std::vector<ExpFileToLoad> files;
};

// The lines in file order: keVChannel, Eng and OffsetChannel change the
// calibration for the lines below them (a value that is no number leaves it),
// Smoothing sets the scroll bar's position, and each "ExpFile" line names a
// file (ExpFilePath: the settings file's folder joined with its first value)
// and its channel mode (its second value as an integer). Lines without a
// file are passed over. Each file is loaded with the dose flag on.
ExpSettingsLoad ParseExpSettings(const SettingsDocument& document,
                                 const std::filesystem::path& settings_file);

// The same read from the file; nothing when it cannot be read.
std::optional<ExpSettingsLoad> LoadExpFromSettings(const std::filesystem::path& settings_file);

}  // namespace korvane
