#include "gui/model/settings_sections.h"

namespace korvane {

void SettingsSections::AddWriter(SettingsSlot slot, Writer writer) {
    writers_.emplace(static_cast<int>(slot), std::move(writer));
}

void SettingsSections::AddReader(Reader reader) {
    readers_.push_back(
        [reader = std::move(reader)](const SettingsDocument& document,
                                     const std::filesystem::path&) { reader(document); });
}

void SettingsSections::AddFolderReader(FolderReader reader) {
    readers_.push_back(std::move(reader));
}

std::string SettingsSections::ComposeText(const std::filesystem::path& destination_folder) const {
    SettingsTextWriter writer(destination_folder);
    for (const auto& [slot, write] : writers_) write(writer);
    return writer.Text();
}

void SettingsSections::ApplyReaders(const SettingsDocument& document,
                                    const std::filesystem::path& settings_folder) const {
    for (const FolderReader& read : readers_) read(document, settings_folder);
}

}  // namespace korvane
