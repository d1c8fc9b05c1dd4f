#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/settings_sections.h"
#include "gui/model/settings_text_writer.h"

// The settings file's list of measured spectra shown in the results window:
// one "ExpFile" line per spectrum, its file relative to the settings file's
// folder and whether its first column held channel numbers.
namespace korvane {

inline constexpr std::string_view kExpFileKey = "ExpFile";

struct ExpFileEntry {
    std::filesystem::path file;    // full path of the measured spectrum
    bool channel_numbers = false;  // written as 1, else 0
};

// The file as an "ExpFile" line stores it: relative to the settings file's
// folder when it can be (written with the platform's separator), else the
// full path.
std::string StoredExpFilePath(const std::filesystem::path& file,
                              const std::filesystem::path& settings_folder);

// The file an "ExpFile" line names: the settings file's folder joined with
// the stored path. A backslash in the stored path separates folders too, as
// in files written on Windows; a stored full path stays as it is.
std::filesystem::path ExpFilePath(const std::filesystem::path& settings_folder,
                                  std::string_view stored);

// "ExpFile  <path> <0|1>" for each entry, in order.
void WriteExpFileLines(SettingsTextWriter& writer, const std::vector<ExpFileEntry>& entries,
                       const std::filesystem::path& settings_folder);

// The results window's list goes into every settings file written, relative
// to the folder of that file.
void RegisterExpFileSettings(SettingsSections& sections,
                             std::function<std::vector<ExpFileEntry>()> entries);

}  // namespace korvane
