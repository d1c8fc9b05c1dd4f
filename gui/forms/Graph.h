#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/forms/graph_result_source.h"
#include "gui/forms/graph_slot_series.h"
#include "gui/forms/graph_zoom_history.h"

class QCheckBox;
class QCustomPlot;
class QLabel;
class QScrollBar;
class QTabWidget;
class QWidget;

// The results window: the simulated element, total and pile-up spectra and the
// depth profiles of the last run on four charts, beside the measured spectra.
namespace korvane {

class RadioGroup;
class TDebugMessageForm;
class TScaleForm;

// The main-window values the results window uses.
struct GraphMainValues {
    bool pileup_on = false;        // "Pileup" choice on its first item
    double kev_per_channel = 0.0;  // keV per channel
    double beam_energy_kev = 0.0;  // keV
};

class TFormGraph : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kSlotCount = 10;
    static constexpr int kTabCount = 4;
    enum Tab { EnergySpectra = 0, EnergySpectra2 = 1, DepthComposition = 2, DepthE15 = 3 };

    TFormGraph(const GraphResultSource& results, TScaleForm& scale_form,
               std::function<GraphMainValues()> main_values, QWidget* parent = nullptr);
    ~TFormGraph() override;

    void SetDebugMessages(TDebugMessageForm* debug_messages) { debug_messages_ = debug_messages; }

    // After a run: takes the element names (at most ten, target order), reads
    // every series from the result folder and redraws the four charts.
    void ShowRunResults(const std::vector<std::string>& names,
                        const std::filesystem::path& result_folder);

    void SetElementNames(const std::vector<std::string>& names);
    void SetFileKeys(const std::vector<std::string>& names);
    void ClearSimulatedSeries();
    void RefreshSeries();
    void LoadEnergySeries();
    void LoadDetailSeries();
    void LoadCompositionSeries();
    void LoadCompositionE15Series();

    // tab -1 resets all four charts, 0 to 3 one chart.
    void ResetZoom(int tab);

    // Handlers.
    void ChartZoomEnded(int tab);
    void UndoZoomBtnClick();
    void ZoomResetBtnClick();
    void CB_logClick();
    void CB_log2Click();
    void PointerSizeClick();
    void SetScaleMenuClick();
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
    const GraphZoomHistory& ZoomHistory(int tab) const { return zoom_history_[tab]; }
    const std::string& FileKey(int slot) const { return file_keys_[slot]; }
    RadioGroup& PointerSize() { return *PointerSize_; }
    QScrollBar& Smoothing() { return *Smoothing_; }
    QLabel& EnergyLabel() { return *Energy_; }
    QLabel& YieldLabel() { return *Yield_; }

private:
    using SeriesRow = std::array<std::unique_ptr<GraphSlotSeries>, kSlotCount>;
    using BoxRow = std::array<QCheckBox*, kSlotCount>;

    QWidget* BuildTab(int tab, const QString& title, const QString& bottom_title,
                      const QString& left_title);
    QWidget* BuildBottomPanel();
    void LoadEnergyChart(int tab, GraphResultFile element_file, GraphSlotSeries::Blocks blocks);
    void LoadCompositionChart(int tab, GraphResultFile element_file, const char* extension);
    void LoadInto(GraphSlotSeries& series, GraphResultFile file, const std::string& key,
                  GraphSlotSeries::Blocks blocks, bool scaled);
    void ApplyLog(int energy_tab);
    void SetRanges(int tab, double bottom_min, double bottom_max, double left_min, double left_max);
    int CountShownSlots() const;

    const GraphResultSource& results_;
    TScaleForm& scale_form_;
    std::function<GraphMainValues()> main_values_;
    TDebugMessageForm* debug_messages_ = nullptr;

    std::filesystem::path result_folder_;
    std::vector<std::string> names_;
    std::array<std::string, kSlotCount> file_keys_;

    QTabWidget* PageResults_;
    std::array<QCustomPlot*, kTabCount> charts_{};
    std::array<QWidget*, kTabCount> panels_{};
    std::array<BoxRow, kTabCount> element_boxes_{};
    std::array<SeriesRow, kTabCount> element_series_;
    std::array<BoxRow, 2> exp_boxes_{};
    std::array<SeriesRow, 2> exp_series_;
    std::array<QCheckBox*, 2> total_boxes_{};
    std::array<QCheckBox*, 2> pileup_boxes_{};
    std::array<QCheckBox*, 2> log_boxes_{};
    std::array<std::unique_ptr<GraphSlotSeries>, 2> total_series_;
    std::array<std::unique_ptr<GraphSlotSeries>, 2> pileup_series_;
    std::array<GraphZoomHistory, kTabCount> zoom_history_;
    std::array<bool, kTabCount> axes_set_{};  // the program has set the chart's limits

    RadioGroup* PointerSize_;
    QScrollBar* Smoothing_;
    QLabel* Energy_;
    QLabel* Mass_;
    QLabel* Yield_;
    QLabel* Elem_;
    QLabel* PesudoSigma_;
};

}  // namespace korvane
