#pragma once

#include <QIcon>
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <vector>

#include "gui/forms/main_form_controls.h"
#include "gui/forms/start_up_context.h"
#include "gui/model/main_window_model.h"
#include "gui/model/settings_session.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;

// The main window: beam, geometry and detector parameters of one
// simulation, the settings files, and the way to the other windows.
namespace korvane {

class Dialogs;
class PlacementKeeper;
class RunFolder;
class TAboutBox;
class TDebugMessageForm;

// The windows and folders the main window reaches; created after it.
struct MainFormPeers {
    QWidget* target_window = nullptr;
    TAboutBox* about_box = nullptr;
    TDebugMessageForm* debug_messages = nullptr;
    const RunFolder* run_folder = nullptr;
    // "Update Exp.": the results window reads its experimental files again.
    std::function<void()> update_experimental_data;
    // After "Load": the results window loads the measured spectra the
    // settings file lists.
    std::function<void(const std::filesystem::path&)> load_experimental_data;
    // A note for the message window (what a switch changed).
    std::function<void(const QString&)> note_to_messages;
};

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(MainWindowModel& model, SettingsSession& session, PlacementKeeper& placements,
              Dialogs& dialogs, std::filesystem::path program_file);

    // The main window's part of the program start: decimal separator, the
    // engine's result folder, the settings file, captions, geometry and
    // placement. Throws ResultFolderError when "spc" cannot be created.
    void FormCreate(const StartUpContext& context);

    void SetPeers(MainFormPeers peers) { peers_ = std::move(peers); }

    // The program's title, shown where the desktop shows the window as an
    // icon or task.
    void SetApplicationTitle(const QString& title);
    QString ApplicationTitle() const;

    // The system temporary folder, ending in a separator.
    const QString& TempDir() const { return temp_dir_; }

    // Writes every window's settings to the file. Throws SettingsFileError.
    void WriteIniData(const std::filesystem::path& path);

    // The unsaved-changes state as the toolbar's Save button shows it:
    // image 0 modified, image 1 saved.
    int SaveButtonImageIndex() const;

    // Opens the help page of a context (0 contents, 5 this window, 15 the
    // target window); tells the user when the page cannot be shown.
    void ShowHelp(int context);

    const MainFormControls& Controls() const { return controls_; }

    // The model's parameters shown again (after undo or redo).
    void ShowModelParameters();

    // Replaces the settings with a file's, as "Load" does after its dialog:
    // unsaved changes are asked about first (Save, Discard or Cancel). False
    // when nothing was loaded (cancelled, or the file could not be read,
    // which is told).
    bool LoadSettingsFile(const std::filesystem::path& path);

    // The settings files loaded or saved last, newest first.
    const std::vector<std::filesystem::path>& RecentFiles() const { return recent_files_; }

signals:
    // The window has closed for good (the user did not cancel): the program
    // ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenusAndToolBar();
    void ConnectControls();

    // Shows the model's texts and choices in the controls.
    void ShowParameters();
    void DrawSketch();
    void UpdateCaption();
    void ShowModified(bool modified);
    void AppendDebug(const QString& line);
    void ShowError(const QString& text);

    // Event handlers.
    void ModeClick(int item_index);
    void ProtonClick();
    void HeliumClick();
    void EditChange(MainEdit edit, const QString& text);
    void WriteGeometry();
    void EditSangExit();
    void SldAngClick(int item_index);
    void CalcSldClick();
    void ButtonTergetClick();
    void UpdateExpClick();
    void Contents1Click();
    void About1Click();
    void Exit1Click();
    void LoadClick();
    void SaveClick();
    void SaveAsClick();
    // Every settings write: window places first, progress marks around it.
    void WriteSettings(const std::function<void()>& write);
    // Unsaved changes are about to be replaced: true when the user saved
    // them or let them go.
    bool ConfirmReplacingSettings();
    // Load without the question (already answered).
    bool LoadConfirmed(const std::filesystem::path& path);
    void RememberRecentFile(const std::filesystem::path& path);
    void ShowRecentFiles();
    // The close dialogue; false keeps the window open.
    bool FormClose();

    MainWindowModel& model_;
    SettingsSession& session_;
    PlacementKeeper& placements_;
    Dialogs& dialogs_;
    std::filesystem::path program_file_;
    MainFormPeers peers_;
    MainFormControls controls_;
    QString temp_dir_;
    QAction* save_button_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    std::vector<std::filesystem::path> recent_files_;
    QIcon saved_icon_;
    QIcon modified_icon_;
};

}  // namespace korvane
