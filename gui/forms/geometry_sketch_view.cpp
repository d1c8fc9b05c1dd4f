#include "gui/forms/geometry_sketch_view.h"

#include <QPainter>
#include <QPolygon>

#include "gui/model/beam_geometry.h"

namespace korvane {
namespace {

constexpr int kSketchSize_px = 140;

QPoint ToQPoint(PixelPoint point) {
    return {point.x, point.y};
}

}  // namespace

GeometrySketchView::GeometrySketchView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSketchSize_px, kSketchSize_px);
}

void GeometrySketchView::SetAngles(double theta1_deg, double theta2_deg) {
    theta1_deg_ = theta1_deg;
    theta2_deg_ = theta2_deg;
    update();
}

void GeometrySketchView::paintEvent(QPaintEvent*) {
    const GeometrySketch sketch = SketchGeometry(theta1_deg_, theta2_deg_, width(), height());
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(ToQPoint(sketch.incident_beam.from), ToQPoint(sketch.incident_beam.to));
    QPolygon outline;
    for (PixelPoint point : sketch.sample_outline) outline << ToQPoint(point);
    painter.drawPolyline(outline);
    painter.drawLine(ToQPoint(sketch.exit_beam.from), ToQPoint(sketch.exit_beam.to));
}

}  // namespace korvane
