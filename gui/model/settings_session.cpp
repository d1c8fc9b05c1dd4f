#include "gui/model/settings_session.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "gui/model/settings_file.h"

namespace korvane {
namespace {

constexpr std::string_view kSettingsExtension = ".mei";
// The dialog-folder line carries its key in a field of this width.
constexpr std::size_t kDialogFolderKeyWidth = 18;
constexpr std::string_view kCaptionSeparator = "  - ";
constexpr std::string_view kTitlePrefix = "Korvane,";

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// One file reached by two spellings (relative parts, links) is the same file.
std::filesystem::path Comparable(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return std::filesystem::absolute(path, error).lexically_normal();
    return resolved;
}

}  // namespace

std::optional<std::filesystem::path> SettingsFileArgument(
    const std::vector<std::string>& arguments, const std::filesystem::path& start_folder) {
    if (arguments.size() != 1 || !EndsWithNoCase(arguments.front(), kSettingsExtension)) {
        return std::nullopt;
    }
    return (start_folder / std::filesystem::path(arguments.front())).lexically_normal();
}

SettingsSession::SettingsSession(std::filesystem::path program_folder, UnsavedChanges& changes)
    : program_folder_(std::move(program_folder)),
      default_file_(program_folder_ / kDefaultSettingsFileName),
      ini_file_name_(default_file_),
      changes_(changes) {
    sections_.AddWriter(SettingsSlot::DialogFolder, [this](SettingsTextWriter& writer) {
        writer.Line("IniDataDir", kDialogFolderKeyWidth, {dialog_folder_.string()});
    });
    sections_.AddWriter(SettingsSlot::WindowPlacements,
                        [this](SettingsTextWriter& writer) { placements_.Write(writer); });
}

void SettingsSession::SetCurrentFile(const std::filesystem::path& path) {
    ini_file_name_ = path;
}

bool SettingsSession::StartUp(const std::vector<std::string>& arguments,
                              const std::filesystem::path& start_folder,
                              const std::function<void()>& apply_defaults) {
    if (std::optional<std::filesystem::path> argument =
            SettingsFileArgument(arguments, start_folder)) {
        if (ReadIniData(*argument)) {
            SetCurrentFile(*argument);
            save_dialog_file_name_ = argument->filename().string();
            if (dialog_folder_.empty()) dialog_folder_ = program_folder_;
            changes_.MarkSaved();
            return true;
        }
        // Saving under the missing name would write a file the user never
        // had, filled with other settings.
        std::string problem = "Cannot read the settings file ";
        problem += argument->string();
        problem += " named on the command line; the default settings ";
        problem += default_file_.string();
        start_up_problem_ = problem + " are used.";
    }
    const bool read = ReadIniData(ini_file_name_);
    if (!read && apply_defaults) apply_defaults();
    if (dialog_folder_.empty()) dialog_folder_ = program_folder_;
    changes_.MarkSaved();
    return read;
}

bool SettingsSession::ReadIniData(const std::filesystem::path& path) {
    std::optional<SettingsDocument> document = ReadSettingsFile(path);
    if (!document) return false;
    ApplyIniData(*document, path);
    return true;
}

void SettingsSession::ApplyIniData(const SettingsDocument& document,
                                   const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    sections_.ApplyReaders(document, (error ? path : full).lexically_normal().parent_path());
    dialog_folder_ = path.parent_path();
}

void SettingsSession::WriteIniData(const std::filesystem::path& path) const {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    if (error) folder = path.parent_path();
    WriteSettingsFile(path, sections_.ComposeText(folder.lexically_normal()));
}

std::optional<SettingsDocument> SettingsSession::ReadDefaultSettings() const {
    return ReadSettingsFile(default_file_);
}

void SettingsSession::Load(const std::filesystem::path& path) {
    // Refused with its reason (missing, unreadable, not 8-bit text) before
    // any window takes a value from it.
    ApplyIniData(LoadSettingsFile(path), path);
    SetCurrentFile(path);
    changes_.MarkSaved();
}

std::string SettingsSession::Save() {
    WriteIniData(ini_file_name_);
    changes_.MarkSaved();
    return ini_file_name_.string() + " was saved";
}

bool SettingsSession::SaveAsNeedsConfirmation(const std::filesystem::path& path) const {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string SettingsSession::ReplaceQuestion(const std::filesystem::path& path) {
    return path.string() + "  already exists.\nDo you want to replace it?";
}

void SettingsSession::SaveAs(const std::filesystem::path& path) {
    WriteIniData(path);
    SetCurrentFile(path);
    dialog_folder_ = path.parent_path();
    changes_.MarkSaved();
}

void SettingsSession::WriteDefaultSettings() const {
    WriteIniData(default_file_);
}

bool SettingsSession::CloseNeedsQuestion() const {
    return changes_.IsModified() && Comparable(ini_file_name_) != Comparable(default_file_);
}

std::string SettingsSession::CloseQuestion() const {
    return "Do you want to save " + ini_file_name_.string() + " ?";
}

std::string SettingsSession::WindowCaption(std::string_view mode_name) const {
    return std::string(mode_name) + std::string(kCaptionSeparator) + ini_file_name_.string();
}

std::string SettingsSession::UnsavedChangesQuestion() const {
    return "The settings of " + ini_file_name_.string() +
           " have unsaved changes.\nDo you want to save them first?";
}

std::string SettingsSession::ApplicationTitle(const std::string& temporary_folder) const {
    return std::string(kTitlePrefix) + ini_file_name_.filename().string() + "," + temporary_folder;
}

}  // namespace korvane
