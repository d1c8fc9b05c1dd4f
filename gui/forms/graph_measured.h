#pragma once

#include <QObject>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

#include "gui/model/exp_file_settings.h"
#include "gui/model/main_parameters.h"
#include "gui/results/exp_read.h"
#include "gui/results/exp_slots.h"

// The results window's measured spectra: files loaded into the ten
// experimental slots and drawn from their energy copies smoothed and scaled,
// re-read with a new calibration, removed with the Delete key, dropped onto
// the window, chosen in the File menu ("Load") and listed in settings files.
namespace korvane {

class Dialogs;
class TFormGraph;
class TReadExpDataForm;
class TSetExpDataDlg;

class GraphMeasuredSpectra : public QObject {
    Q_OBJECT

public:
    // Connects itself to the window's "Load" and "Setting Exp. Data" menu
    // entries, its redraws, its experimental check boxes (Delete) and files
    // dropped onto it. `parameters`: the main window's dose and calibration.
    // `exp_data_dialog`: the header count and dose choice of every reading.
    // `merge_window` lists several files chosen at once (none: each file is
    // loaded on its own). Everything must outlive the controller.
    GraphMeasuredSpectra(TFormGraph& view, const MainParameters& parameters, Dialogs& dialogs,
                         TSetExpDataDlg& exp_data_dialog, TReadExpDataForm* merge_window = nullptr,
                         QObject* parent = nullptr);

    // A file goes into the lowest free slot, read with the experimental-data
    // settings and the main window's calibration (asking about the dose and
    // about channel numbers when needed); its energy copy is written into the
    // result folder and drawn on both energy tabs. False when nothing was
    // loaded (all slots in use, no such file, or an error that was shown).
    bool LoadExpFile(const std::filesystem::path& file);
    // Several files, each as above; then the zoom of every chart is reset.
    void LoadExpFiles(const std::vector<std::filesystem::path>& files);
    // Frees the slot: both boxes hidden, both series emptied (the energy copy
    // stays).
    void RemoveExpSlot(int slot);
    // Every slot read again from its source with the current calibration,
    // without the dose question.
    void RereadExpData();
    // The spectra a settings file lists ("ExpFile"), with its calibration
    // and smoothing.
    void LoadExpFromSettings(const std::filesystem::path& settings_file);
    // Another settings file was loaded: the measured spectra shown go, and
    // those the file lists are loaded.
    void ReplaceExpFromSettings(const std::filesystem::path& settings_file);
    const ExpSlots& ExperimentalSlots() const { return exp_slots_; }
    // The spectra a settings file lists: the slots checked on both energy tabs.
    std::vector<ExpFileEntry> SavedExpFiles() const;

    // Redraws every experimental series with the current smoothing and scale.
    void DrawExpData();
    void DrawExpDataDetail();

    // File "Load": one measured spectrum, or several chosen at once, which the
    // merge window then loads separately or joined into one file.
    void LoadMenuClick();
    // Tools "Setting Exp. Data".
    void SettingExpData1Click();

protected:
    // Delete on an experimental check box, and files dragged onto the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawExpSeries(int energy_tab);
    void TakeExpBoxStates();
    void ShowExpBoxes();
    ExpReadSettings ExpSettings(ChannelMode channel_mode) const;
    // The files the merge window says to load; empty when it was cancelled
    // or the files could not be scanned.
    std::vector<std::filesystem::path> FilesFromMergeWindow(const QStringList& chosen);
    std::optional<int> SlotOfBox(const QObject* box) const;

    TFormGraph& view_;
    const MainParameters& parameters_;
    Dialogs& dialogs_;
    TSetExpDataDlg& exp_data_dialog_;
    TReadExpDataForm* merge_window_;
    ExpSlots exp_slots_;
};

}  // namespace korvane
