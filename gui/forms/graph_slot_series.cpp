#include "gui/forms/graph_slot_series.h"

#include <qcustomplot.h>

namespace korvane {

GraphSlotSeries::GraphSlotSeries(QCustomPlot& chart, QColor colour, int pen_width_px)
    : chart_(chart), colour_(colour), pen_width_px_(pen_width_px) {
    AddCurve();
}

QCPGraph& GraphSlotSeries::AddCurve() {
    auto* graph = chart_.addGraph();
    graph->setPen(QPen(colour_, pen_width_px_));
    if (point_size_px_ > 0.0) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssCircle, colour_, colour_, point_size_px_));
    }
    if (!graphs_.empty()) {
        graph->setName(graphs_.front()->name());
        graph->setVisible(graphs_.front()->visible());
        graph->removeFromLegend();
    }
    graphs_.push_back(graph);
    return *graph;
}

void GraphSlotSeries::SetPoints(const Series& data) {
    Clear();
    for (std::size_t index = 0; index < data.curves.size(); ++index) {
        QCPGraph& graph = index == 0 ? *graphs_.front() : AddCurve();
        for (const SeriesPoint& point : data.curves[index]) graph.addData(point.x, point.y);
        point_count_ += data.curves[index].size();
    }
}

void GraphSlotSeries::Clear() {
    for (std::size_t i = 1; i < graphs_.size(); ++i) chart_.removeGraph(graphs_[i]);
    graphs_.resize(1);
    graphs_.front()->data()->clear();
    point_count_ = 0;
}

std::vector<SeriesPoint> GraphSlotSeries::Points() const {
    std::vector<SeriesPoint> points;
    points.reserve(point_count_);
    for (const QCPGraph* graph : graphs_) {
        for (const QCPGraphData& point : *graph->data()) points.push_back({point.key, point.value});
    }
    return points;
}

void GraphSlotSeries::SetTitle(const QString& title) {
    for (auto* graph : graphs_) graph->setName(title);
}

QString GraphSlotSeries::Title() const {
    return graphs_.front()->name();
}

void GraphSlotSeries::SetVisible(bool visible) {
    for (auto* graph : graphs_) graph->setVisible(visible);
    // Hidden series leave the legend, as the legend lists what is drawn.
    if (visible)
        graphs_.front()->addToLegend();
    else
        graphs_.front()->removeFromLegend();
}

bool GraphSlotSeries::IsVisible() const {
    return graphs_.front()->visible();
}

void GraphSlotSeries::SetPenWidth(int pen_width_px) {
    pen_width_px_ = pen_width_px;
    for (auto* graph : graphs_) graph->setPen(QPen(colour_, pen_width_px_));
}

void GraphSlotSeries::SetPointStyle(double size_px) {
    point_size_px_ = size_px;
    for (auto* graph : graphs_) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssCircle, colour_, colour_, point_size_px_));
    }
}

}  // namespace korvane
