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
    } else if (!in_legend_) {
        graph->removeFromLegend();
    }
    graphs_.push_back(graph);
    return *graph;
}

void GraphSlotSeries::SetPoints(const GraphSeriesData& data, Blocks blocks) {
    Clear();
    bool first_curve = true;
    for (const auto& block : data.blocks) {
        if (block.empty()) continue;
        QCPGraph* graph = graphs_.front();
        if (blocks == Blocks::Separate && !first_curve) graph = &AddCurve();
        if (blocks == Blocks::Joined) graph = graphs_.front();
        for (const GraphPoint& point : block) graph->addData(point.x, point.y);
        point_count_ += block.size();
        first_curve = false;
    }
}

void GraphSlotSeries::Clear() {
    for (std::size_t i = 1; i < graphs_.size(); ++i) chart_.removeGraph(graphs_[i]);
    graphs_.resize(1);
    graphs_.front()->data()->clear();
    point_count_ = 0;
}

void GraphSlotSeries::SetTitle(const QString& title) {
    for (auto* graph : graphs_) graph->setName(title);
}

QString GraphSlotSeries::Title() const {
    return graphs_.front()->name();
}

void GraphSlotSeries::SetVisible(bool visible) {
    for (auto* graph : graphs_) graph->setVisible(visible);
    if (in_legend_) {
        if (visible)
            graphs_.front()->addToLegend();
        else
            graphs_.front()->removeFromLegend();
    }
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

void GraphSlotSeries::SetInLegend(bool in_legend) {
    in_legend_ = in_legend;
    if (!in_legend) graphs_.front()->removeFromLegend();
}

}  // namespace korvane
