#include "gui/forms/graph_regions.h"

#include <qcustomplot.h>

#include <QAction>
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

GraphRegions::GraphRegions(TFormGraph& view, RegionList& regions, TSummation& summation,
                           QObject* parent)
    : QObject(parent), view_(view), regions_(regions), summation_(summation) {
    connect(&view_, &TFormGraph::SumRequested, this, [this] { Sum1Click(); });
    connect(&view_, &TFormGraph::ChartPressed, this,
            [this](int tab, QPointF pixel) { ChartMouseDown(tab, pixel); });
    connect(&view_, &TFormGraph::ChartReleased, this,
            [this](int tab, QPointF pixel) { ChartMouseUp(tab, pixel); });
    connect(&view_, &TFormGraph::ChartMouseMoved, this,
            [this](int tab, QPointF pixel) { MoveCursorLine(tab, pixel.x()); });
    connect(&view_.MenuAction(GraphMenu::ShowSummation), &QAction::triggered, this,
            [this] { ShowSummation1Click(); });
    connect(&summation_, &TSummation::RegionDeleted, this,
            [this](int region) { RemoveRegionLines(region); });
}

QCPItemStraightLine* GraphRegions::AddVerticalLine(int tab, double x, const QColor& colour) {
    QCustomPlot& chart = view_.Chart(tab);
    auto* line = new QCPItemStraightLine(&chart);
    line->setPen(QPen(colour, 1));
    line->point1->setCoords(x, 0);
    line->point2->setCoords(x, 1);
    return line;
}

void GraphRegions::Sum1Click() {
    const std::optional<std::size_t> region = regions_.StartMarking();
    if (!region) return;
    const int tab = view_.PageResults().currentIndex();
    if (cursor_lines_[tab] != nullptr) cursor_lines_[tab]->setVisible(false);
}

void GraphRegions::MoveCursorLine(int tab, double x_px) {
    const std::optional<std::size_t> region = regions_.BeingMarked();
    if (!region || !CarriesRegions(tab)) return;
    QCustomPlot& chart = view_.Chart(tab);
    if (cursor_lines_[tab] == nullptr) cursor_lines_[tab] = AddVerticalLine(tab, 0, Qt::black);
    QCPItemStraightLine& line = *cursor_lines_[tab];
    line.setPen(QPen(RegionQColour(*region), 1));
    const double x = chart.xAxis->pixelToCoord(x_px);
    line.point1->setCoords(x, 0);
    line.point2->setCoords(x, 1);
    line.setVisible(true);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

std::optional<double> GraphRegions::CursorLineX(int tab) const {
    const QCPItemStraightLine* line = cursor_lines_[tab];
    if (line == nullptr || !line->visible()) return std::nullopt;
    return line->point1->coords().x();
}

std::vector<double> GraphRegions::MarkerLinesOn(int tab) const {
    std::vector<double> xs;
    for (const auto& lines : region_lines_) {
        for (const QCPItemStraightLine* line : lines) {
            if (line->parentPlot() == &view_.Chart(tab)) xs.push_back(line->point1->coords().x());
        }
    }
    return xs;
}

void GraphRegions::ChartMouseDown(int tab, const QPointF& pixel) {
    const std::optional<std::size_t> region = regions_.BeingMarked();
    if (!region || !CarriesRegions(tab) || view_.PageResults().currentIndex() != tab) return;
    QCustomPlot& chart = view_.Chart(tab);
    const double x = chart.xAxis->pixelToCoord(pixel.x());
    regions_.PlaceStartLine(x, static_cast<ResultsTab>(tab));
    region_lines_[*region].push_back(AddVerticalLine(tab, x, RegionQColour(*region)));
    // Dragging marks the region instead of zooming.
    chart.setSelectionRectMode(QCP::srmNone);
    chart.replot();
}

void GraphRegions::ChartMouseUp(int tab, const QPointF& pixel) {
    const std::optional<std::size_t> region = regions_.BeingMarked();
    if (!region || !CarriesRegions(tab) || view_.PageResults().currentIndex() != tab) return;
    QCustomPlot& chart = view_.Chart(tab);
    const double x = chart.xAxis->pixelToCoord(pixel.x());
    const std::optional<std::size_t> marked =
        regions_.PlaceEndLine(x, static_cast<ResultsTab>(tab));
    if (!marked) return;
    region_lines_[*marked].push_back(AddVerticalLine(tab, x, RegionQColour(*marked)));
    chart.setSelectionRectMode(QCP::srmZoom);
    if (cursor_lines_[tab] != nullptr) cursor_lines_[tab]->setVisible(false);
    chart.replot();
    summation_.RegionMarked(*marked);
}

void GraphRegions::RemoveRegionLines(int region) {
    if (region < 0 || region >= static_cast<int>(kMaxRegions)) return;
    for (QCPItemStraightLine* line : region_lines_[region]) {
        QCustomPlot* chart = line->parentPlot();
        chart->removeItem(line);
        chart->replot();
    }
    region_lines_[region].clear();
}

void GraphRegions::ShowSummation1Click() {
    summation_.show();
}

}  // namespace korvane
