// The main window's settings-file dialogues: Load, Save, Save As and close.
#include "gui/forms/Main.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/placement_keeper.h"
#include "gui/model/result_folders.h"
#include "gui/model/run_folder.h"
#include "gui/model/settings_file.h"

namespace korvane {
namespace {

const QStringList kSettingsFileFilters{"*.mei (MEIS initial files) (*.mei)", "*.* (all files) (*)"};
const char* const kSettingsSuffix = "mei";

std::filesystem::path ToPath(const QString& text) {
    return std::filesystem::path(text.toStdString());
}

QString ToText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

void TMainForm::WriteSettings(const std::function<void()>& write) {
    AppendDebug("SaveData 1");
    placements_.RecordAll();
    write();
    AppendDebug("SaveData 10");
}

void TMainForm::WriteIniData(const std::filesystem::path& path) {
    WriteSettings([&] { session_.WriteIniData(path); });
}

void TMainForm::LoadClick() {
    const FileDialogRequest request{.title = "Load Initial Data",
                                    .default_suffix = kSettingsSuffix,
                                    .file_name = "*.mei",
                                    .folder = ToText(session_.DialogFolder()),
                                    .filters = kSettingsFileFilters};
    // Asked before the dialog, so that a cancelled question costs no search.
    if (!ConfirmReplacingSettings()) return;
    const std::optional<QString> chosen = dialogs_.ChooseFileToOpen(this, request);
    if (!chosen) return;
    LoadConfirmed(ToPath(*chosen));
}

bool TMainForm::LoadSettingsFile(const std::filesystem::path& path) {
    if (!ConfirmReplacingSettings()) return false;
    return LoadConfirmed(path);
}

bool TMainForm::LoadConfirmed(const std::filesystem::path& path) {
    try {
        session_.Load(path);
    } catch (const SettingsFileError& error) {
        ShowError(error.what());
        return false;
    }
    ShowParameters();
    DrawSketch();
    UpdateCaption();
    RememberRecentFile(path);
    emit SettingsFileLoaded(path);
    return true;
}

bool TMainForm::ConfirmReplacingSettings() {
    if (!session_.ReplaceNeedsQuestion()) return true;
    switch (dialogs_.AskSaveDiscardCancel(
        this, QString::fromStdString(session_.UnsavedChangesQuestion()))) {
        case Answer::Yes:
            try {
                WriteIniData(session_.IniFileName());
            } catch (const SettingsFileError& error) {
                // The changes are not on disk: nothing is replaced.
                ShowError(error.what());
                return false;
            }
            model_.MarkSaved();
            return true;
        case Answer::No:
            return true;
        case Answer::Cancel:
            return false;
    }
    return false;
}

void TMainForm::SaveClick() {
    try {
        std::string message;
        WriteSettings([&] { message = session_.Save(); });
        dialogs_.Inform(this, QString::fromStdString(message));
    } catch (const SettingsFileError& error) {
        ShowError(error.what());
    }
}

void TMainForm::SaveAsClick() {
    const FileDialogRequest request{
        .title = "Save Initial Data",
        .default_suffix = kSettingsSuffix,
        .file_name = QString::fromStdString(session_.SaveDialogFileName()),
        .folder = ToText(session_.DialogFolder()),
        .filters = kSettingsFileFilters};
    const std::optional<QString> chosen = dialogs_.ChooseFileToSave(this, request);
    if (!chosen) return;
    const std::filesystem::path path = ToPath(*chosen);
    if (session_.SaveAsNeedsConfirmation(path) &&
        !dialogs_.AskYesNo(this, QString::fromStdString(SettingsSession::ReplaceQuestion(path)))) {
        return;
    }
    try {
        WriteSettings([&] { session_.SaveAs(path); });
    } catch (const SettingsFileError& error) {
        ShowError(error.what());
        return;
    }
    UpdateCaption();
    RememberRecentFile(path);
}

bool TMainForm::FormClose() {
    // The default file keeps the window places and the last parameters even
    // where it cannot be written (a read-only program folder): that is told,
    // and closing goes on.
    try {
        WriteIniData(session_.DefaultFile());
    } catch (const SettingsFileError& error) {
        ShowError(error.what());
    }

    if (session_.CloseNeedsQuestion()) {
        switch (dialogs_.AskYesNoCancel(this, QString::fromStdString(session_.CloseQuestion()))) {
            case Answer::Yes:
                try {
                    WriteIniData(session_.IniFileName());
                } catch (const SettingsFileError& error) {
                    // The user's changes are not on disk: stay open.
                    ShowError(error.what());
                    return false;
                }
                break;
            case Answer::No:
                break;
            case Answer::Cancel:
                return false;
        }
    }

    // Only a program that really ends gives up its result folder.
    try {
        peers_.run_folder.Remove();
    } catch (const ResultFolderError& error) {
        ShowError(error.what());
    }
    return true;
}

}  // namespace korvane
