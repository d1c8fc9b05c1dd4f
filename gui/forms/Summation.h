#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "gui/results/export_columns.h"
#include "gui/results/regions_of_interest.h"
#include "gui/results/summation.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// The Summation window: for every region of interest marked on the results
// window's charts, the summed yield of each shown spectrum, or the amount of
// each element within the depth interval.
namespace korvane {

// What the Summation window needs to know of the results window when it
// sums: the tab in front and what its check boxes and series show.
struct SummationContext {
    ResultsTab active_tab = ResultsTab::EnergySpectra;
    ResultsView view;
};

class TSummation : public QWidget {
    Q_OBJECT

public:
    // `regions`: the region list of the results window (it outlives this
    // window). `results_window`: asked for the current tab and view each
    // time the sums are computed.
    TSummation(RegionList& regions, std::function<SummationContext()> results_window,
               QWidget* parent = nullptr);

    // The results window finished marking `region`: on an energy tab its
    // energy sums and range, on the Composition(atoms/cm2) tab its depth
    // sums and range; then the window is shown.
    void RegionMarked(std::size_t region);

    void CalcEnergySums();
    void CalcDepthSums();
    // The region's interval in the range label and its colour in the
    // colour panel; nothing for a number that is no region with an interval.
    void ShowEnergyRange(int region);
    void ShowDepthRange(int region);

    // Every region deleted (another sample's settings were loaded), each
    // as "Delete" deletes it.
    void DeleteAllRegions();

    // Handlers.
    void DeleteROIClick();
    void ReCalcSumClick();
    // A row of the table was pressed (0: header row): that region's range,
    // in the terms of the table shown.
    void SumResultsMouseDown(int row);

    // The window's parts, for the program and its tests.
    QTableWidget& SumResults() { return *SumResults_; }
    QLabel& EngRange() { return *EngRange_; }
    QFrame& ColorPanel() { return *ColorPanel_; }
    QPushButton& DeleteROI() { return *DeleteROI_; }
    QPushButton& ReCalcSum() { return *ReCalcSum_; }
    // The cell texts as the table shows them, row 0 the headers and column 0
    // the region numbers.
    QString Cell(int row, int column) const;
    int RowCount() const;
    int ColumnCount() const;

signals:
    // The last region was deleted: its marker lines are to be removed from
    // the chart.
    void RegionDeleted(int region);

private:
    void Show(const SumTable& table);
    void ShowRange(int region, SumTable::Kind kind);
    void SetRowCount(int rows);

    RegionList& regions_;
    std::function<SummationContext()> results_window_;
    SumTable::Kind shown_kind_ = SumTable::Kind::Energy;

    QPushButton* DeleteROI_;
    QFrame* ColorPanel_;
    QPushButton* ReCalcSum_;
    QLabel* EngRange_;
    QTableWidget* SumResults_;
};

}  // namespace korvane
