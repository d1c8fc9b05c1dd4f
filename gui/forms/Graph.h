#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/forms/graph_slot_series.h"
#include "gui/model/exp_file_settings.h"
#include "gui/model/main_parameters.h"
#include "gui/results/element_slots.h"
#include "gui/results/exp_read.h"
#include "gui/results/exp_slots.h"
#include "gui/results/export_columns.h"
#include "gui/results/mouse_readout.h"
#include "gui/results/regions_of_interest.h"
#include "gui/results/series.h"
#include "gui/results/simulated_series.h"
#include "gui/results/zoom_history.h"

class QCheckBox;
class QCPItemStraightLine;
class QCustomPlot;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QScrollBar;
class QTabWidget;
class QWidget;

// The results window: the simulated element, total and pile-up spectra and the
// depth profiles of the last run on four charts, beside the measured spectra.
// What is loaded, checked and zoomed is kept by the results logic; the window
// draws it and hands the user's clicks back to it.
namespace korvane {

class Dialogs;
class RadioGroup;
class SettingsDocument;
class SettingsSections;
class SettingsTextWriter;
class TDebugMessageForm;
class TReadExpDataForm;
class TScaleForm;
class TSetExpDataDlg;
class TSummation;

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
               QWidget* parent = nullptr);
    ~TFormGraph() override;

    void SetDebugMessages(TDebugMessageForm* debug_messages) { debug_messages_ = debug_messages; }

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

    // Measured spectra. A file goes into the lowest free slot, read with the
    // experimental-data settings and the main window's calibration (asking
    // about the dose and about channel numbers when needed); its energy copy
    // is written into the result folder and drawn on both energy tabs. False
    // when nothing was loaded (all slots in use, no such file, or an error
    // that was shown).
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
    // The experimental-data settings dialog the readings take their header
    // count and dose choice from (none: the dialog's defaults).
    void SetExpDataDialog(TSetExpDataDlg* dialog) { exp_data_dialog_ = dialog; }
    const ExpSlots& ExperimentalSlots() const { return exp_slots_; }
    // What the window shows, for sums and exports: boxes, names, keys and
    // whether each series holds points.
    ResultsView CurrentView() const;
    // The spectra a settings file lists: the slots checked on both energy tabs.
    std::vector<ExpFileEntry> SavedExpFiles() const;
    const std::filesystem::path& ResultFolder() const { return result_folder_; }
    // The folder for energy copies before the first run: set by the program
    // to its result folder.
    void SetResultFolder(const std::filesystem::path& folder) { result_folder_ = folder; }

    // Redraws every experimental series with the current smoothing and scale.
    void DrawExpData();
    void DrawExpDataDetail();

    // The main window's current settings file: "Save Chart As..." proposes
    // its name without extension.
    void SetSettingsFileSource(std::function<std::filesystem::path()> settings_file) {
        settings_file_ = std::move(settings_file);
    }
    // Writes the active tab's chart to a file, as its extension says: an SVG
    // picture for ".svg", a PDF page for ".pdf", otherwise the CSV table of
    // the tab. False (and a message shown) when it could not be written.
    bool SaveChart(const std::filesystem::path& path);

    // Regions of interest. "Sum" (pop-up menu of ChartEng, ChartEng2 and
    // ChartComp2) starts marking a region; the mouse button pressed on the
    // chart places its start line, released its end line, and the Summation
    // window sums it.
    void Sum1Click();
    void ChartMouseDown(int tab, const QPointF& pixel);
    void ChartMouseUp(int tab, const QPointF& pixel);
    // A region was deleted in the Summation window: its lines go.
    void RemoveRegionLines(int region);
    RegionList& Regions() { return regions_; }
    void SetSummation(TSummation* summation) { summation_ = summation; }
    // Tools "Show Summation".
    void ShowSummation1Click();
    void SettingExpData1Click();
    // File "Load": one measured spectrum, or several chosen at once, which the
    // merge window then loads separately or joined into one file.
    void LoadMenuClick();
    // The window that lists several files chosen at once (none: each file is
    // loaded on its own).
    void SetMergeWindow(TReadExpDataForm* merge_window) { merge_window_ = merge_window; }
    // File "Save All to Dir": the useful result files copied into a folder
    // the user chooses, starting at the current settings file's folder.
    void SaveClick();
    // The x pixel of the cursor line while a region is being marked.
    std::optional<double> CursorLineX(int tab) const;
    // The x of every marker line drawn on the chart.
    std::vector<double> MarkerLinesOn(int tab) const;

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
    void SmoothingChange();
    void SetScaleMenuClick();
    void SaveAs1Click();
    void Copy1Click();
    void Print1Click();
    void ChartEngMouseMove(int tab, const QPointF& pixel);

    // The window's parts, for the program and its tests.
    QTabWidget& PageResults() { return *PageResults_; }
    QCustomPlot& Chart(int tab) { return *charts_[tab]; }
    QCheckBox& ElementCheckBox(int tab, int slot) { return *element_boxes_[tab][slot]; }
    QCheckBox& ExpCheckBox(int energy_tab, int slot) { return *exp_boxes_[energy_tab][slot]; }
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
    QLabel& EnergyLabel() { return *Energy_; }
    QLabel& MassLabel() { return *Mass_; }
    QLabel& YieldLabel() { return *Yield_; }
    QLabel& ElemLabel() { return *Elem_; }
    QLabel& PesudoSigmaLabel() { return *PesudoSigma_; }

private:
    using SeriesRow = std::array<std::unique_ptr<GraphSlotSeries>, kSlotCount>;
    using BoxRow = std::array<QCheckBox*, kSlotCount>;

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
    void DrawExpSeries(int energy_tab);
    void ShowExpBoxes();
    void MoveCursorLine(int tab, double x_px);
    QCPItemStraightLine* AddVerticalLine(int tab, double x, QColor colour);
    void TakeExpBoxStates();
    ExpReadSettings ExpSettings(ChannelMode channel_mode) const;
    void SaveChartCsv(const std::filesystem::path& path) const;
    // The files the merge window says to load; empty when it was cancelled
    // or the files could not be scanned.
    std::vector<std::filesystem::path> FilesFromMergeWindow(const QStringList& chosen);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    YieldScale ScaleInForce() const;
    SpectrumValues SpectrumValuesAt(int tab, double energy_keV) const;
    // Runs a redraw that may meet a value that is no number; the message is
    // shown and the redraw abandoned.
    void WithValueMessages(const std::function<void()>& action);

    std::vector<const Series*> ShownSeries(int tab) const;
    std::vector<const Series*> AllSeries(int tab) const;
    AxisLimits Limits(int tab) const;
    void SetLimits(int tab, const AxisLimits& limits);
    void ApplyLog(int energy_tab);
    int CountShownExpBoxes() const;
    void AppendDebugLine(const std::filesystem::path& path);

    const MainParameters& parameters_;
    TScaleForm& scale_form_;
    Dialogs& dialogs_;
    TDebugMessageForm* debug_messages_ = nullptr;

    std::function<std::filesystem::path()> settings_file_;
    QString save_chart_folder_;  // where "Save Chart As..." starts

    std::filesystem::path result_folder_;
    ResultSlots slots_;
    SimulatedSeries series_;
    RegionList regions_;
    TSummation* summation_ = nullptr;
    // Marker lines of each region, and the cursor line of each chart.
    std::array<std::vector<QCPItemStraightLine*>, kMaxRegions> region_lines_;
    std::array<QCPItemStraightLine*, kTabCount> cursor_lines_{};
    ExpSlots exp_slots_;
    TSetExpDataDlg* exp_data_dialog_ = nullptr;
    TReadExpDataForm* merge_window_ = nullptr;
    // Measured points as drawn, per energy tab and slot.
    std::array<std::array<Series, kSlotCount>, kEnergyTabCount> exp_drawn_;
    std::array<ZoomHistory, kTabCount> zoom_history_;
    std::array<bool, kTabCount> axes_set_{};  // the program has set the chart's limits
    // The user has zoomed the chart since the last run was shown.
    std::array<bool, kTabCount> zoomed_since_run_{};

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
