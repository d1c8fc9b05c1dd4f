#include "gui/model/exp_file_settings.h"

#include <algorithm>
#include <system_error>

namespace korvane {
namespace {

// "ExpFile  %s %d": the key and two blanks.
constexpr std::size_t kExpFileKeyWidth = 9;
constexpr char kWindowsSeparator = '\\';

std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

}  // namespace

std::string StoredExpFilePath(const std::filesystem::path& file,
                              const std::filesystem::path& settings_folder) {
    const std::filesystem::path full = Normalised(file);
    if (settings_folder.empty()) return full.string();
    const std::filesystem::path relative = full.lexically_relative(Normalised(settings_folder));
    if (relative.empty()) return full.string();
    return relative.string();
}

std::filesystem::path ExpFilePath(const std::filesystem::path& settings_folder,
                                  std::string_view stored) {
    std::string path(stored);
    std::replace(path.begin(), path.end(), kWindowsSeparator,
                 static_cast<char>(std::filesystem::path::preferred_separator));
    return (settings_folder / std::filesystem::path(path)).lexically_normal();
}

void WriteExpFileLines(SettingsTextWriter& writer, const std::vector<ExpFileEntry>& entries,
                       const std::filesystem::path& settings_folder) {
    for (const ExpFileEntry& entry : entries) {
        writer.Line(
            kExpFileKey, kExpFileKeyWidth,
            {StoredExpFilePath(entry.file, settings_folder), entry.channel_numbers ? "1" : "0"});
    }
}

void RegisterExpFileSettings(SettingsSections& sections,
                             std::function<std::vector<ExpFileEntry>()> entries) {
    sections.AddWriter(SettingsSlot::ExperimentalFiles,
                       [entries = std::move(entries)](SettingsTextWriter& writer) {
                           WriteExpFileLines(writer, entries(), writer.DestinationFolder());
                       });
}

}  // namespace korvane
