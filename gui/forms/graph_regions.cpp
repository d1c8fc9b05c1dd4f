// Regions of interest on the results window's charts: "Sum" starts marking,
// a cursor line follows the mouse, the start and end lines are drawn where
// the button goes down and up, and the Summation window sums the region.
#include <qcustomplot.h>

#include <QTabWidget>

#include "gui/forms/Graph.h"
#include "gui/forms/Summation.h"
#include "gui/results/series_styles.h"

namespace korvane {

namespace {

bool CarriesRegions(int tab) {
    return tab != TFormGraph::DepthComposition;
}

QColor RegionQColour(std::size_t region) {
    const Rgb rgb = RegionColour(region);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

QCPItemStraightLine* TFormGraph::AddVerticalLine(int tab, double x, QColor colour) {
    QCustomPlot& chart = *charts_[tab];
    auto* line = new QCPItemStraightLine(&chart);
    line->setPen(QPen(colour, 1));
    line->point1->setCoords(x, 0);
    line->point2->setCoords(x, 1);
    return line;
}

void TFormGraph::Sum1Click() {
    const std::optional<std::size_t> region = regions_.StartMarking();
    if (!region) return;
    const int tab = PageResults_->currentIndex();
    if (cursor_lines_[tab] != nullptr) cursor_lines_[tab]->setVisible(false);
}

void TFormGraph::MoveCursorLine(int tab, double x_px) {
    const std::optional<std::size_t> region = regions_.BeingMarked();
    if (!region || !CarriesRegions(tab)) return;
    QCustomPlot& chart = *charts_[tab];
    if (cursor_lines_[tab] == nullptr) cursor_lines_[tab] = AddVerticalLine(tab, 0, Qt::black);
    QCPItemStraightLine& line = *cursor_lines_[tab];
    line.setPen(QPen(RegionQColour(*region), 1));
    const double x = chart.xAxis->pixelToCoord(x_px);
    line.point1->setCoords(x, 0);
    line.point2->setCoords(x, 1);
    line.setVisible(true);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

std::optional<double> TFormGraph::CursorLineX(int tab) const {
    const QCPItemStraightLine* line = cursor_lines_[tab];
    if (line == nullptr || !line->visible()) return std::nullopt;
    return line->point1->coords().x();
}

std::vector<double> TFormGraph::MarkerLinesOn(int tab) const {
    std::vector<double> xs;
    for (const auto& lines : region_lines_) {
        for (const QCPItemStraightLine* line : lines) {
            if (line->parentPlot() == charts_[tab]) xs.push_back(line->point1->coords().x());
        }
    }
    return xs;
}

void TFormGraph::ChartMouseDown(int tab, const QPointF& pixel) {
    const std::optional<std::size_t> region = regions_.BeingMarked();
    if (!region || !CarriesRegions(tab) || PageResults_->currentIndex() != tab) return;
    QCustomPlot& chart = *charts_[tab];
    const double x = chart.xAxis->pixelToCoord(pixel.x());
    regions_.PlaceStartLine(x, static_cast<ResultsTab>(tab));
    region_lines_[*region].push_back(AddVerticalLine(tab, x, RegionQColour(*region)));
    // Dragging marks the region instead of zooming.
    chart.setSelectionRectMode(QCP::srmNone);
    chart.replot();
}

void TFormGraph::ChartMouseUp(int tab, const QPointF& pixel) {
    const std::optional<std::size_t> region = regions_.BeingMarked();
    if (!region || !CarriesRegions(tab) || PageResults_->currentIndex() != tab) return;
    QCustomPlot& chart = *charts_[tab];
    const double x = chart.xAxis->pixelToCoord(pixel.x());
    const std::optional<std::size_t> marked =
        regions_.PlaceEndLine(x, static_cast<ResultsTab>(tab));
    if (!marked) return;
    region_lines_[*marked].push_back(AddVerticalLine(tab, x, RegionQColour(*marked)));
    chart.setSelectionRectMode(QCP::srmZoom);
    if (cursor_lines_[tab] != nullptr) cursor_lines_[tab]->setVisible(false);
    chart.replot();
    if (summation_ != nullptr) summation_->RegionMarked(*marked);
}

void TFormGraph::RemoveRegionLines(int region) {
    if (region < 0 || region >= static_cast<int>(kMaxRegions)) return;
    for (QCPItemStraightLine* line : region_lines_[region]) {
        QCustomPlot* chart = line->parentPlot();
        chart->removeItem(line);
        chart->replot();
    }
    region_lines_[region].clear();
}

void TFormGraph::ShowSummation1Click() {
    if (summation_ != nullptr) summation_->show();
}

}  // namespace korvane
