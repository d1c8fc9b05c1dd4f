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

// The file's lines. Throws SettingsFileError naming the file and the reason
// when it does not exist, cannot be read, or is not 8-bit text (a UTF-16
// file, or one holding NUL bytes: NonTextReason).
SettingsDocument LoadSettingsFile(const std::filesystem::path& path);

// The file's lines, or nothing when LoadSettingsFile would refuse the file.
std::optional<SettingsDocument> ReadSettingsFile(const std::filesystem::path& path);

// Writes the text as the new content of the file. The text goes to a new
// file beside it, which then replaces the old one, so a failed write leaves
// the old file as it was. Throws SettingsFileError on any failure.
void WriteSettingsFile(const std::filesystem::path& path, std::string_view text);

}  // namespace korvane
