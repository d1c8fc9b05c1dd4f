#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/forms/Density.h"
#include "gui/forms/Target.h"
#include "gui/forms/placement_keeper.h"
#include "gui/forms/shipped_densities.h"
#include "gui/forms/start_up_context.h"
#include "gui/model/cross_section_choices.h"
#include "gui/model/density_list.h"
#include "gui/model/edit_steps.h"
#include "gui/model/main_window_model.h"
#include "gui/model/run_folder.h"
#include "gui/model/settings_session.h"
#include "gui/model/target_model.h"
#include "gui/results/regions_of_interest.h"

// The program: its model objects and its windows, created in their fixed
// order when the program starts and destroyed when it ends.
namespace korvane {

class Dialogs;
class TAboutBox;
class TDebugMessageForm;
class TFormGraph;
class TFormSimMsg;
class TScaleForm;
class TSetExpDataDlg;
class TSummation;
class TMainForm;
class TNDose;
class TReadExpDataForm;
class TPeriodicTable;
class SimulationController;
class EditHistory;
class GraphExport;
class GraphMeasuredSpectra;
class GraphRegions;
class GraphFitOverlay;
class TFitForm;
class TCrossSectionsForm;

class KorvaneApplication {
public:
    // Creates every window. Throws what window creation throws (for example
    // ResultFolderError when no result folder can be made).
    KorvaneApplication(const StartUpContext& context, Dialogs& dialogs);
    ~KorvaneApplication();

    KorvaneApplication(const KorvaneApplication&) = delete;
    KorvaneApplication& operator=(const KorvaneApplication&) = delete;

    // Shows the main window, and the target and engine message windows when
    // the default settings file was there at start.
    void Show();

    TMainForm& MainForm() { return *main_form_; }
    TPeriodicTable& PeriodicTable() { return *periodic_table_; }
    TFormTarget& FormTarget() { return *form_target_; }
    TDensityForm& DensityForm() { return *density_form_; }
    TAboutBox& AboutBox() { return *about_box_; }
    TDebugMessageForm& DebugMessageForm() { return *debug_message_form_; }
    TFormGraph& FormGraph() { return *form_graph_; }
    // The results window's measured spectra, regions of interest and exports.
    GraphMeasuredSpectra& MeasuredSpectra() { return *measured_spectra_; }
    GraphRegions& ResultRegions() { return *graph_regions_; }
    GraphExport& ChartExport() { return *graph_export_; }
    TFormSimMsg& FormSimMsg() { return *form_sim_msg_; }
    TScaleForm& ScaleForm() { return *scale_form_; }
    TSetExpDataDlg& SetExpDataDlg() { return *set_exp_data_dlg_; }
    TSummation& Summation() { return *summation_; }
    TReadExpDataForm& ReadExpDataForm() { return *read_exp_data_form_; }
    TNDose& NDose() { return *n_dose_; }
    // The run behind the target window's "Simulation" button.
    SimulationController& Simulation() { return *simulation_; }
    const RunFolder& RunDir() const { return *run_folder_; }
    MainWindowModel& MainModel() { return main_model_; }
    TargetModel& Target() { return target_model_; }
    DensityList& Densities() { return density_list_; }
    SettingsSession& Session() { return session_; }
    // Undo and redo of the main and target windows' edits.
    EditHistory& History() { return *edit_history_; }
    // The Fit window (results window, Tools "Fit...") and the fit drawn on
    // the energy chart.
    TFitForm& FitForm() { return *fit_form_; }
    GraphFitOverlay& FitOverlay() { return *fit_overlay_; }
    // The Cross Sections window (main window, Tools) and the isotopes'
    // choices it edits.
    TCrossSectionsForm& CrossSectionsForm() { return *cross_sections_form_; }
    CrossSectionChoices& CrossSections() { return cross_sections_; }

    // Every window, the main window first.
    std::vector<QWidget*> Windows() const;

private:
    // The periodic table, shown modally: the symbol picked, or nothing.
    std::optional<std::string> PickElement();
    void CreateSimulation(Dialogs& dialogs);
    // The merge window and its dose dialog, before the measured spectra that
    // use them.
    void CreateMergeWindows(Dialogs& dialogs);
    // The measured spectra the command line names: those a settings file
    // lists, or a data file given as the first argument.
    void LoadStartUpSpectra(const StartUpContext& context);
    // The main window's dose ("TotalCurrent"), set from the dose dialog.
    void SetMainDose(const QString& dose);
    // The Fit window, fitting the current state to the measured spectra of
    // the results window within its regions of interest.
    void CreateFitWindow(Dialogs& dialogs, const std::filesystem::path& program_folder);
    // The Cross Sections window and the choices it edits.
    void CreateCrossSectionsWindow(Dialogs& dialogs);
    // The links between windows that run both ways, once every window is
    // made: the main window's signals, the program's menu entries and the
    // end of the program with the main window.
    void ConnectWindows();

    MainWindowModel main_model_;
    DensityList density_list_{ShippedMaterialDensities()};
    TargetModel target_model_{main_model_.Parameters(), density_list_};
    CrossSectionChoices cross_sections_;
    SettingsSession session_;
    PlacementKeeper placements_;
    // The regions of interest marked on the results window's charts and
    // summed in the Summation window.
    RegionList result_regions_;
    std::optional<RunFolder> run_folder_;
    // A data file named on the command line was loaded: the results window
    // shows at start.
    bool show_results_at_start_ = false;

    std::unique_ptr<TMainForm> main_form_;
    std::unique_ptr<TScaleForm> scale_form_;
    std::unique_ptr<TSetExpDataDlg> set_exp_data_dlg_;
    std::unique_ptr<TDensityForm> density_form_;
    std::unique_ptr<TPeriodicTable> periodic_table_;
    std::unique_ptr<TFormTarget> form_target_;
    std::unique_ptr<TFormGraph> form_graph_;
    std::unique_ptr<GraphMeasuredSpectra> measured_spectra_;
    std::unique_ptr<TAboutBox> about_box_;
    std::unique_ptr<TReadExpDataForm> read_exp_data_form_;
    std::unique_ptr<TSummation> summation_;
    std::unique_ptr<GraphRegions> graph_regions_;
    std::unique_ptr<GraphExport> graph_export_;
    std::unique_ptr<TNDose> n_dose_;
    std::unique_ptr<TFormSimMsg> form_sim_msg_;
    std::unique_ptr<TDebugMessageForm> debug_message_form_;
    std::unique_ptr<EditHistory> edit_history_;
    // The main and target windows' state when the last fit started.
    std::optional<EditState> fit_start_state_;
    std::unique_ptr<GraphFitOverlay> fit_overlay_;
    std::unique_ptr<TFitForm> fit_form_;
    std::unique_ptr<TCrossSectionsForm> cross_sections_form_;
    // Last: it is gone, and with it a running engine, before the windows it
    // writes into.
    std::unique_ptr<SimulationController> simulation_;
};

}  // namespace korvane
