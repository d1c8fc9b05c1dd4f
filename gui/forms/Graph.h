#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/forms/graph_slot_series.h"
#include "gui/model/main_parameters.h"
#include "gui/results/element_slots.h"
#include "gui/results/export_columns.h"
#include "gui/results/mouse_readout.h"
#include "gui/results/series.h"
#include "gui/results/simulated_series.h"
#include "gui/results/yield_scale.h"
#include "gui/results/zoom_history.h"

class QAction;
class QCheckBox;
class QCustomPlot;
class QLabel;
class QScrollBar;
class QTabWidget;
class QWidget;

// The results window: the simulated element, total and pile-up spectra and the
// depth profiles of the last run on four charts, beside the measured spectra.
// What is loaded, checked and zoomed is kept by the results logic; the window
// draws it and hands the user's clicks back to it. The measured spectra, the
// regions of interest and the export have controllers of their own
// (graph_measured.h, graph_regions.h, graph_export.h) that take the window in
// their constructors and connect themselves to its menus and signals.
namespace korvane {

class Dialogs;
class RadioGroup;
class SettingsDocument;
class SettingsSections;
class SettingsTextWriter;
class TScaleForm;

// What the results window draws from besides the main window's values.
struct GraphViewSetup {
    // Where the runs' results and the measured spectra's energy copies are
    // until the first run names its folder.
    std::filesystem::path result_folder;
    // Told the path of every depth profile file read (the debug message
    // window lists them); none: nobody is told.
    DepthFileListener depth_files;
};

// The menu entries of the results window that its controllers act on.
enum class GraphMenu {
    Load,
    SaveChartAs,
    SaveAll,
    Print,
    Copy,
    SettingExpData,
    ShowSummation,
    Fit,
};
inline constexpr std::size_t kGraphMenuCount = 8;

class TFormGraph : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kSlotCount = static_cast<int>(kElementSlotCount);
    static constexpr int kTabCount = static_cast<int>(kResultsTabCount);
    enum Tab { EnergySpectra = 0, EnergySpectra2 = 1, DepthComposition = 2, DepthE15 = 3 };

    // `parameters`: the main window's values (pile-up choice, calibration,
    // beam and detector for the read-out); read whenever they are needed.
    // `dialogs` shows the window's messages.
    TFormGraph(const MainParameters& parameters, TScaleForm& scale_form, Dialogs& dialogs,
               GraphViewSetup setup = {}, QWidget* parent = nullptr);
    ~TFormGraph() override;

    // After a run: takes the element names (at most ten, target order), reads
    // every series from the result folder and redraws the four charts.
    void ShowRunResults(const std::vector<std::string>& names,
                        const std::filesystem::path& result_folder);

    void ClearSimulatedSeries();
    void RefreshSeries();
    void LoadEnergySeries();
    void LoadDetailSeries();
    void LoadCompositionSeries();
    void LoadCompositionE15Series();

    // tab -1 resets all four charts, 0 to 3 one chart.
    void ResetZoom(int tab);

    // The measured spectrum of a slot as drawn on an energy tab (smoothed and
    // scaled): shown while its box is checked. The chart is redrawn by
    // ReplotChart.
    void ShowExpPoints(int energy_tab, int slot, std::vector<SeriesPoint> points);
    // The slot's measured series emptied and hidden on both energy tabs.
    void ClearExpPoints(int slot);
    void ReplotChart(int tab);

    // What the window shows, for sums and exports: boxes, names, keys and
    // whether each series holds points.
    ResultsView CurrentView() const;
    const std::filesystem::path& ResultFolder() const { return result_folder_; }
    // The scale marker's scale. Throws NumberFormatError when the dialog
    // holds a value that is no number.
    YieldScale ScaleInForce() const;
    ResultsTab ActiveTab() const;
    // Runs an action that may meet a value that is no number; the message is
    // shown and the action abandoned.
    void WithValueMessages(const std::function<void()>& action);

    // The smoothing position as the settings file stores it ("Smoothing").
    void ReadSettings(const SettingsDocument& document);
    void WriteSettings(SettingsTextWriter& writer) const;
    void RegisterSettings(SettingsSections& sections);

    // Handlers.
    void ChartZoomEnded(int tab);
    void UndoZoomBtnClick();
    void ZoomResetBtnClick();
    void CB_logClick();
    void CB_log2Click();
    void PointerSizeClick();
    void SetScaleMenuClick();
    // The mouse over an energy chart: the read-out below the charts follows.
    void ChartEngMouseMove(int tab, const QPointF& pixel);

    // The window's parts, for the program, its controllers and its tests.
    QAction& MenuAction(GraphMenu entry) { return *menu_actions_[static_cast<std::size_t>(entry)]; }
    QTabWidget& PageResults() { return *PageResults_; }
    QCustomPlot& Chart(int tab) { return *charts_[tab]; }
    const QCustomPlot& Chart(int tab) const { return *charts_[tab]; }
    QCheckBox& ElementCheckBox(int tab, int slot) { return *element_boxes_[tab][slot]; }
    QCheckBox& ExpCheckBox(int energy_tab, int slot) { return *exp_boxes_[energy_tab][slot]; }
    const QCheckBox& ExpCheckBox(int energy_tab, int slot) const {
        return *exp_boxes_[energy_tab][slot];
    }
    QCheckBox& TotalCheckBox(int energy_tab) { return *total_boxes_[energy_tab]; }
    QCheckBox& PileupCheckBox(int energy_tab) { return *pileup_boxes_[energy_tab]; }
    QCheckBox& LogCheckBox(int energy_tab) { return *log_boxes_[energy_tab]; }
    GraphSlotSeries& ElementSeries(int tab, int slot) { return *element_series_[tab][slot]; }
    GraphSlotSeries& ExpSeries(int energy_tab, int slot) { return *exp_series_[energy_tab][slot]; }
    GraphSlotSeries& TotalSeries(int energy_tab) { return *total_series_[energy_tab]; }
    GraphSlotSeries& PileupSeries(int energy_tab) { return *pileup_series_[energy_tab]; }
    const ZoomHistory& ChartZoomHistory(int tab) const { return zoom_history_[tab]; }
    const std::string& FileKey(int slot) const { return slots_.elements[slot].file_key; }
    RadioGroup& PointerSize() { return *PointerSize_; }
    QScrollBar& Smoothing() { return *Smoothing_; }
    const QScrollBar& Smoothing() const { return *Smoothing_; }
    QLabel& EnergyLabel() { return *Energy_; }
    QLabel& MassLabel() { return *Mass_; }
    QLabel& YieldLabel() { return *Yield_; }
    QLabel& ElemLabel() { return *Elem_; }
    QLabel& PesudoSigmaLabel() { return *PesudoSigma_; }

signals:
    // The measured spectra are to be drawn again: the smoothing or the
    // scale changed.
    void MeasuredRedrawNeeded();
    // "Sum" (pop-up menu of ChartEng, ChartEng2 and ChartComp2, the button
    // or its key): a region of interest is to be marked.
    void SumRequested();
    // The left mouse button pressed or released, or the mouse moved, on a
    // chart that carries regions (every chart but ChartComp); pixels of the
    // chart. Moves on an energy chart are told only while it is the active
    // tab.
    void ChartPressed(int tab, QPointF pixel);
    void ChartReleased(int tab, QPointF pixel);
    void ChartMouseMoved(int tab, QPointF pixel);

private:
    using SeriesRow = std::array<std::unique_ptr<GraphSlotSeries>, kSlotCount>;
    using BoxRow = std::array<QCheckBox*, kSlotCount>;

    void BuildMenus();
    QWidget* BuildTab(int tab, const QString& title, const QString& bottom_title,
                      const QString& left_title);
    QWidget* BuildBottomPanel();

    // The check boxes' states into the results logic, and back.
    void TakeCheckBoxStates();
    void ShowCheckBoxStates();
    // Draws every loaded series not drawn yet and shows or hides each series
    // as its check box says.
    void DrawSimulatedSeries();
    void ClearDrawnSimulatedSeries();
    void FitUnsetCompositionAxes(int tab);
    SpectrumValues SpectrumValuesAt(int tab, double energy_keV) const;

    std::vector<const Series*> ShownSeries(int tab) const;
    std::vector<const Series*> AllSeries(int tab) const;
    AxisLimits Limits(int tab) const;
    void SetLimits(int tab, const AxisLimits& limits);
    void ApplyLog(int energy_tab);
    int CountShownExpBoxes() const;

    const MainParameters& parameters_;
    TScaleForm& scale_form_;
    Dialogs& dialogs_;
    DepthFileListener depth_files_;

    std::filesystem::path result_folder_;
    ResultSlots slots_;
    SimulatedSeries series_;
    // Measured points as drawn, per energy tab and slot.
    std::array<std::array<Series, kSlotCount>, kEnergyTabCount> exp_drawn_;
    std::array<ZoomHistory, kTabCount> zoom_history_;
    std::array<bool, kTabCount> axes_set_{};  // the program has set the chart's limits
    // The user has zoomed the chart since the last run was shown.
    std::array<bool, kTabCount> zoomed_since_run_{};

    std::array<QAction*, kGraphMenuCount> menu_actions_{};  // by GraphMenu
    QTabWidget* PageResults_;
    std::array<QCustomPlot*, kTabCount> charts_{};
    std::array<QWidget*, kTabCount> panels_{};
    std::array<BoxRow, kTabCount> element_boxes_{};
    std::array<SeriesRow, kTabCount> element_series_;
    std::array<BoxRow, kEnergyTabCount> exp_boxes_{};
    std::array<SeriesRow, kEnergyTabCount> exp_series_;
    std::array<QCheckBox*, kEnergyTabCount> total_boxes_{};
    std::array<QCheckBox*, kEnergyTabCount> pileup_boxes_{};
    std::array<QCheckBox*, kEnergyTabCount> log_boxes_{};
    std::array<std::unique_ptr<GraphSlotSeries>, kEnergyTabCount> total_series_;
    std::array<std::unique_ptr<GraphSlotSeries>, kEnergyTabCount> pileup_series_;

    RadioGroup* PointerSize_;
    QScrollBar* Smoothing_;
    QLabel* Energy_;
    QLabel* Mass_;
    QLabel* Yield_;
    QLabel* Elem_;
    QLabel* PesudoSigma_;
};

}  // namespace korvane
