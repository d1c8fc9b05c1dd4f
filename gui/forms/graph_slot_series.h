#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "gui/forms/graph_result_source.h"

class QCustomPlot;
class QCPGraph;

// One series of the results window on one chart. Its points are drawn either
// as one continuous curve or, block by block, as separate curves that share
// the series' title, colour and visibility (one legend entry).
namespace korvane {

class GraphSlotSeries {
public:
    enum class Blocks { Joined, Separate };

    GraphSlotSeries(QCustomPlot& chart, QColor colour, int pen_width_px);

    void SetPoints(const GraphSeriesData& data, Blocks blocks);
    void Clear();

    bool IsEmpty() const { return point_count_ == 0; }
    std::size_t PointCount() const { return point_count_; }
    std::size_t CurveCount() const { return graphs_.size(); }
    const QCPGraph& Curve(std::size_t index) const { return *graphs_[index]; }

    void SetTitle(const QString& title);
    QString Title() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetPenWidth(int pen_width_px);
    // Draws the points as circles of the given size instead of a line.
    void SetPointStyle(double size_px);
    void SetInLegend(bool in_legend);

private:
    QCPGraph& AddCurve();

    QCustomPlot& chart_;
    QColor colour_;
    int pen_width_px_;
    double point_size_px_ = 0.0;  // 0: drawn as a line
    bool in_legend_ = true;
    std::vector<QCPGraph*> graphs_;  // at least one; the first carries the legend entry
    std::size_t point_count_ = 0;
};

}  // namespace korvane
