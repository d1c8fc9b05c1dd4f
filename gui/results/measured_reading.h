#pragma once

#include <cstddef>
#include <filesystem>

#include "gui/model/main_parameters.h"
#include "gui/results/exp_data_settings.h"
#include "gui/results/exp_read.h"
#include "gui/results/exp_slots.h"

// How the results window reads its measured spectra: the reading settings
// from the experimental-data dialog and the main window's calibration, and
// the header lines of the energy copies the window has written.
namespace korvane {

// The header count and dose choice of the dialog's texts, the main window's
// dose, zero channel and keV per channel, and the channel mode. Throws
// NumberFormatError naming a value that is no number.
ExpReadSettings MeasuredReadSettings(const ExpDataSettingsTexts& texts,
                                     const MainParameters& parameters, ChannelMode channel_mode);

// The header lines at the top of `file` when it is the energy copy of one of
// the slots; 0 for any other file.
std::size_t CopyHeaderLines(const ExpSlots& slots, const std::filesystem::path& file);

}  // namespace korvane
