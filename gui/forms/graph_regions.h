#pragma once

#include <QObject>
#include <QPointF>
#include <array>
#include <optional>
#include <vector>

#include "gui/results/element_slots.h"
#include "gui/results/regions_of_interest.h"

class QCPItemStraightLine;
class QColor;

// Regions of interest on the results window's charts: "Sum" starts marking,
// a cursor line follows the mouse, the start and end lines are drawn where
// the button goes down and up, and the Summation window sums the region.
namespace korvane {

class TFormGraph;
class TSummation;

class GraphRegions : public QObject {
    Q_OBJECT

public:
    // Connects itself to the window's "Sum" entries, its charts' mouse, its
    // "Show Summation" menu entry and the Summation window's deletions.
    // `regions` is the list the Summation window sums. Everything must
    // outlive the controller.
    GraphRegions(TFormGraph& view, RegionList& regions, TSummation& summation,
                 QObject* parent = nullptr);

    // "Sum": a new region is marked by the next drag on a chart.
    void Sum1Click();
    void ChartMouseDown(int tab, const QPointF& pixel);
    void ChartMouseUp(int tab, const QPointF& pixel);
    // While a region is being marked the cursor line follows the mouse.
    void MoveCursorLine(int tab, double x_px);
    // A region was deleted in the Summation window: its lines go.
    void RemoveRegionLines(int region);
    // Tools "Show Summation".
    void ShowSummation1Click();

    RegionList& Regions() { return regions_; }
    // The x of the cursor line while a region is being marked.
    std::optional<double> CursorLineX(int tab) const;
    // The x of every marker line drawn on the chart.
    std::vector<double> MarkerLinesOn(int tab) const;

private:
    QCPItemStraightLine* AddVerticalLine(int tab, double x, const QColor& colour);

    TFormGraph& view_;
    RegionList& regions_;
    TSummation& summation_;
    // Marker lines of each region, and the cursor line of each chart.
    std::array<std::vector<QCPItemStraightLine*>, kMaxRegions> region_lines_;
    std::array<QCPItemStraightLine*, kResultsTabCount> cursor_lines_{};
};

}  // namespace korvane
