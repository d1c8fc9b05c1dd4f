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
class TFormSimMsg;

// The windows and the folder the main window works with, all made before
// it.
struct MainFormPeers {
    QWidget& target_window;             // "Target"
    TAboutBox& about_box;               // Help, "About"
    TDebugMessageForm& debug_messages;  // the progress marks of settings writes
    TFormSimMsg& messages;              // a note on what a switch changed
    // This copy's result folder: named in the program's title, removed when
    // the program ends.
    const RunFolder& run_folder;
};

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Shows the model's parameters as they are (after the program start has
    // read the settings file) and takes its place from the default file.
    TMainForm(MainWindowModel& model, SettingsSession& session, PlacementKeeper& placements,
              Dialogs& dialogs, const StartUpContext& context, MainFormPeers peers);

    // The program's title, shown where the desktop shows the window as an
    // icon or task.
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
    // "Update Exp.": the measured spectra are to be read again.
    void ExperimentalDataUpdateRequested();
    // The settings of a file replaced the window's: what the last sample
    // brought is to go, and the measured spectra the file lists to come.
    void SettingsFileLoaded(const std::filesystem::path& settings_file);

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
    // Marks the edit and says why in the status line when its value is
    // outside what the engine accepts; clears the mark when it no longer is.
    void ShowRangeProblem(MainEdit edit);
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
