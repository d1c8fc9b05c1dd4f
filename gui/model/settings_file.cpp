#include "gui/model/settings_file.h"

#include <fstream>
#include <iterator>

#include "gui/model/replace_file.h"
#include "gui/model/settings_text_check.h"

namespace korvane {
namespace {

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, const std::string& reason) {
    throw SettingsFileError("Cannot write settings file " + path.string() + ": " + reason);
}

[[noreturn]] void ThrowReadError(const std::filesystem::path& path, const std::string& reason) {
    throw SettingsFileError("Cannot read settings file " + path.string() + ": " + reason);
}

}  // namespace

SettingsDocument LoadSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) ThrowReadError(path, "no such file");
    std::ifstream file(path, std::ios::binary);
    if (!file) ThrowReadError(path, "it cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (file.bad()) ThrowReadError(path, "it cannot be read");
    if (const std::optional<std::string> reason = NonTextReason(text)) {
        ThrowReadError(path, *reason);
    }
    return SettingsDocument::Parse(text);
}

std::optional<SettingsDocument> ReadSettingsFile(const std::filesystem::path& path) {
    try {
        return LoadSettingsFile(path);
    } catch (const SettingsFileError&) {
        return std::nullopt;
    }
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
