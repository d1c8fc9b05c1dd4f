#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "gui/forms/simulation_controls.h"
#include "gui/forms/target_form_controls.h"
#include "gui/model/cross_section_choices.h"
#include "gui/model/target_model.h"

class QKeyEvent;
class QModelIndex;
class QMouseEvent;
class QShowEvent;

// The target window ("Target Structure"): the layered sample in grids, its
// slab division, the per-element corrections, the target export and the way
// to the simulation.
namespace korvane {

class Dialogs;
class PaneWidthKeeper;
class SettingsSession;
class SimulationController;
class TargetTableModel;

// What the target window works with besides its model, all made before it.
struct TargetFormPeers {
    QWidget& message_window;  // the engine's messages ("Msg." ON / OFF)
    QWidget& density_window;  // Tools, "Density"
    // The run behind the "Simulation" button.
    SimulationController& simulation;
    // The isotopes' cross sections the Correction tab lists, and what a
    // chosen R33 file holds.
    const CrossSectionChoices& cross_sections;
    R33Describer describe_r33;
};

class TFormTarget : public QMainWindow {
    Q_OBJECT

public:
    // Shows the model's target as it is, with the left pane's width from the
    // default settings file, the "Composition" tab and no cell selected.
    // `pick_element` shows the periodic table modally.
    TFormTarget(TargetModel& model, SettingsSession& session, Dialogs& dialogs,
                ElementPicker pick_element, std::filesystem::path program_file,
                TargetFormPeers peers);
    ~TFormTarget() override;

    // The Correction tab's cross-section lines again (the choices changed).
    void ShowCrossSections();

    const TargetFormControls& Controls() const { return controls_; }
    const SimulationRunControls& RunControls() const { return run_controls_; }

    // The hint of the composition grid (the areal density of the element
    // clicked last).
    QString CompositionHint() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateMenus();
    void CreateGrids();
    void ConnectElementGrid(ElementGrid grid);
    void ConnectThicknessGrid();
    void ConnectDiffusionGrid();
    void ConnectSlabGrid();
    void ConnectList(ElementList list);
    void ConnectScrolling();
    void ConnectButtons();
    void ConnectSimulation();

    // The target changed: every grid shows it again.
    void ShowTarget();
    void ShowDepthUnit();
    void FinishElementEditing();
    void SelectInElementGrids(int column, int row);
    void MoveToNextRow(TargetGridView* view, int column, int row);
    void ShowHelp();

    // Event handlers.
    bool StringGridTargetMouseDown(ElementGrid grid, const QMouseEvent& event,
                                   const QModelIndex& index);
    bool StringGridTargetKeyDown(ElementGrid grid, const QKeyEvent& event);
    void StringGridTargetGetEditText(ElementGrid grid, const QModelIndex& index);
    QString StringGridTargetSetEditText(ElementGrid grid, const QModelIndex& index,
                                        const QString& text);
    // Tells, once the editor has closed, why a value typed is outside what
    // the engine accepts.
    void TellRangeProblem(const std::optional<std::string>& problem);
    void StringGridTargetEditCommitted(ElementGrid grid, const QModelIndex& index,
                                       const QString& text);
    void StringGridTargetEditCancelled(ElementGrid grid, const QModelIndex& index);
    bool StringGridThickKeyDown(const QKeyEvent& event);
    bool StringGridThickKeyUp(const QKeyEvent& event);
    bool StringGridThickMouseDown(const QModelIndex& index);
    void StringGridThickEdited(const QModelIndex& index, const QString& text);
    void StringGridThickCommitted(const QModelIndex& index, const QString& text, bool by_enter);
    void StringGridThickCancelled(const QModelIndex& index);
    void SimThickEdited(const QModelIndex& index, const QString& text);
    void SimThickCommitted(const QModelIndex& index, const QString& text);
    void SimThickCancelled(const QModelIndex& index);
    bool SimThickKeyUp(const QKeyEvent& event);
    // Delete in the diffusion, slab and per-element list grids: the current
    // cell is emptied as if an empty text had been typed, without an editor.
    bool StringGridDiffuKeyDown(const QKeyEvent& event);
    bool SimThickKeyDown(const QKeyEvent& event);
    bool ListKeyDown(ElementList list, const QKeyEvent& event);
    void TopLeftChanged(int top_row);
    void ScrollLayerGridsTo(int top_row);
    void AngBaseClick();
    void AtomsBaseClick();
    void MsgONClick();
    void MsgOFFClick();
    void Density1Click();
    void SaveAs1Click();
    void ButtonSimulationClick();
    void ButtonCancelClick();
    void SimulationRunningChanged();

    TargetModel& model_;
    SettingsSession& session_;
    Dialogs& dialogs_;
    ElementPicker pick_element_;
    std::filesystem::path program_file_;
    TargetFormPeers peers_;
    TargetFormControls controls_;
    SimulationRunControls run_controls_;
    PaneWidthKeeper* panel4_width_ = nullptr;
    // The left pane's width from the settings file, given to it once the
    // window is laid out on screen.
    std::optional<int> panel4_width_px_;

    std::array<TargetTableModel*, kElementGridCount> element_tables_{};
    TargetTableModel* thickness_table_ = nullptr;
    TargetTableModel* diffusion_table_ = nullptr;
    TargetTableModel* slab_table_ = nullptr;
    std::array<TargetTableModel*, kElementListCount> list_tables_{};

    // What an edited cell returns to when its edit is abandoned.
    std::string element_edit_start_text_;
    LayerThickness thickness_edit_start_;
    LayerSlabs slab_edit_start_;

    std::optional<DepthUnit> shown_depth_unit_;
    // The top row all layer grids show, and whether they are being brought
    // to it.
    int top_row_ = 0;
    bool scrolling_together_ = false;
    // Where the export dialog starts once a summary was written.
    std::optional<std::filesystem::path> export_folder_;
};

}  // namespace korvane
