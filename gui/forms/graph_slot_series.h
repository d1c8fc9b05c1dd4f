#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "gui/results/series.h"

class QCustomPlot;
class QCPGraph;

// One series of the results window on one chart. Each curve of its data is
// drawn as a line of its own, so that the layer blocks of a spectrum are not
// joined; the curves share the series' title, colour and visibility (one
// legend entry).
namespace korvane {

class GraphSlotSeries {
public:
    GraphSlotSeries(QCustomPlot& chart, QColor colour, int pen_width_px);

    // Draws the series' curves in place of what was drawn.
    void SetPoints(const Series& data);
    void Clear();

    bool IsEmpty() const { return point_count_ == 0; }
    std::size_t PointCount() const { return point_count_; }
    std::size_t CurveCount() const { return graphs_.size(); }
    const QCPGraph& Curve(std::size_t index) const { return *graphs_[index]; }
    // Every drawn point, curve after curve.
    std::vector<SeriesPoint> Points() const;

    void SetTitle(const QString& title);
    QString Title() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetPenWidth(int pen_width_px);
    // Draws the points as circles of the given size instead of a line.
    void SetPointStyle(double size_px);

private:
    QCPGraph& AddCurve();

    QCustomPlot& chart_;
    QColor colour_;
    int pen_width_px_;
    double point_size_px_ = 0.0;     // 0: drawn as a line
    std::vector<QCPGraph*> graphs_;  // at least one; the first carries the legend entry
    std::size_t point_count_ = 0;
};

}  // namespace korvane
