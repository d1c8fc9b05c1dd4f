#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/unsaved_changes.h"
#include "gui/model/window_placement.h"

// The settings files of one program run: the default file in the program
// folder, the current file the user loads and saves, and the operations
// Load, Save, Save As and close. The windows plug their lines and keys in
// through Sections().
namespace korvane {

inline constexpr std::string_view kDefaultSettingsFileName = "Korvane.mei";

class SettingsSession {
public:
    // Registers the dialog folder and window placement lines; every other
    // window registers its own.
    SettingsSession(std::filesystem::path program_folder, UnsavedChanges& changes);

    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

    SettingsSections& Sections() { return sections_; }
    WindowPlacementStore& Placements() { return placements_; }

    const std::filesystem::path& ProgramFolder() const { return program_folder_; }
    // Program folder + "Korvane.mei".
    const std::filesystem::path& DefaultFile() const { return default_file_; }
    // The current settings file.
    const std::filesystem::path& IniFileName() const { return ini_file_name_; }
    // Where the open and save dialogs start.
    const std::filesystem::path& DialogFolder() const { return dialog_folder_; }
    // The file name the save dialog proposes.
    const std::string& SaveDialogFileName() const { return save_dialog_file_name_; }

    // Start-up: the settings file named on the command line (one argument
    // after the program name, ending in ".mei", resolved against the folder the program was started
    // in) or else the default file becomes current and is read; when it
    // cannot be read, `apply_defaults` runs instead. A named file that cannot
    // be read does not become current (StartUpProblem says so); the default
    // file is read in its place. Then the dialogs get a starting folder and
    // the state is saved.
    // Returns true when the file was read.
    bool StartUp(const std::vector<std::string>& arguments,
                 const std::filesystem::path& start_folder,
                 const std::function<void()>& apply_defaults);

    // Reads a file and lets every registered reader apply its keys; the
    // dialogs then start in that file's folder. False when the file does not
    // exist, cannot be read or is not 8-bit text (nothing is changed then).
    bool ReadIniData(const std::filesystem::path& path);

    // Writes every registered window's lines to the file. Throws
    // SettingsFileError when it cannot; the old file is then untouched.
    void WriteIniData(const std::filesystem::path& path) const;

    // The default file's lines, from which windows take their placement when
    // they are created; nothing when it does not exist.
    std::optional<SettingsDocument> ReadDefaultSettings() const;

    // Why the settings file named on the command line was not used; nothing
    // when it was (or none was named).
    const std::optional<std::string>& StartUpProblem() const { return start_up_problem_; }

    // Replacing the settings (Load, a dropped file) would lose unsaved
    // changes: the user is to be asked (UnsavedChangesQuestion) whether to
    // save them first.
    bool ReplaceNeedsQuestion() const { return changes_.IsModified(); }
    std::string UnsavedChangesQuestion() const;

    // Load: the file is read into every window and becomes current; the state
    // is saved. Throws SettingsFileError naming the file and the reason (and
    // changes nothing) when the file does not exist, cannot be read or is not
    // 8-bit text.
    void Load(const std::filesystem::path& path);

    // Save: writes the current file; the state is saved. Returns the message
    // shown afterwards ("<file> was saved"). Throws SettingsFileError.
    std::string Save();

    // Save As: asks first when the chosen file exists (ReplaceQuestion).
    bool SaveAsNeedsConfirmation(const std::filesystem::path& path) const;
    static std::string ReplaceQuestion(const std::filesystem::path& path);
    // Writes the chosen file, which becomes current; the dialogs start in
    // its folder; the state is saved. Throws SettingsFileError.
    void SaveAs(const std::filesystem::path& path);

    // Closing: the default file is always written first...
    void WriteDefaultSettings() const;
    // ...then, when another file is current and has unsaved changes, the
    // user is asked (CloseQuestion) whether to save it.
    bool CloseNeedsQuestion() const;
    std::string CloseQuestion() const;

    // The mode set ("RBS", "MEIS") + "  - " + current file.
    std::string WindowCaption(std::string_view mode_name) const;
    // "Korvane," + current file name + "," + temporary folder.
    std::string ApplicationTitle(const std::string& temporary_folder) const;

private:
    void SetCurrentFile(const std::filesystem::path& path);
    void ApplyIniData(const SettingsDocument& document, const std::filesystem::path& path);

    std::filesystem::path program_folder_;
    std::filesystem::path default_file_;
    std::filesystem::path ini_file_name_;
    std::filesystem::path dialog_folder_;
    std::string save_dialog_file_name_{kDefaultSettingsFileName};
    std::optional<std::string> start_up_problem_;
    UnsavedChanges& changes_;
    SettingsSections sections_;
    WindowPlacementStore placements_;
};

// The settings file named by the command line: exactly one argument (those
// after the program name) whose name ends in ".mei" in any letter case,
// made absolute against the start folder. Nothing otherwise.
std::optional<std::filesystem::path> SettingsFileArgument(
    const std::vector<std::string>& arguments, const std::filesystem::path& start_folder);

}  // namespace korvane
