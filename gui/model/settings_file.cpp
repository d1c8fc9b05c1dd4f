#include "gui/model/settings_file.h"

#include <fstream>
#include <iterator>

#include "gui/model/replace_file.h"

namespace korvane {
namespace {

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, const std::string& reason) {
    throw SettingsFileError("Cannot write settings file " + path.string() + ": " + reason);
}

}  // namespace

std::optional<SettingsDocument> ReadSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return SettingsDocument::Parse(text);
}

void WriteSettingsFile(const std::filesystem::path& path, std::string_view text) {
    if (path.empty()) ThrowWriteError(path, "no file name");
    try {
        ReplaceFileWithText(path, text);
    } catch (const std::filesystem::filesystem_error& error) {
        ThrowWriteError(path, error.code().message());
    }
}

}  // namespace korvane
