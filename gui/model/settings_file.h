#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gui/model/settings_document.h"

// Reading and writing settings files on disk.
namespace korvane {

// A settings file that could not be read or written; the message names the
// file and the reason.
class SettingsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's lines, or nothing when the file does not exist or cannot be
// opened for reading.
std::optional<SettingsDocument> ReadSettingsFile(const std::filesystem::path& path);

// Writes the text as the new content of the file. The text goes to a new
// file beside it, which then replaces the old one, so a failed write leaves
// the old file as it was. Throws SettingsFileError on any failure.
void WriteSettingsFile(const std::filesystem::path& path, std::string_view text);

}  // namespace korvane
