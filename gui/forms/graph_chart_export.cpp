#include "gui/forms/graph_chart_export.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>

namespace korvane {
namespace {

constexpr const char* kSvgMimeType = "image/svg+xml";

// Draws the chart into an SVG generator that writes to `device`.
bool RenderSvg(QCustomPlot& chart, QIODevice& device) {
    const int width = chart.width();
    const int height = chart.height();
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle(chart.objectName());
    QCPPainter painter;
    if (!painter.begin(&generator)) return false;
    chart.toPainter(&painter, width, height);
    return painter.end();
}

}  // namespace

bool SaveChartSvg(QCustomPlot& chart, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool drawn = RenderSvg(chart, file);
    file.close();
    return drawn && file.error() == QFileDevice::NoError;
}

bool SaveChartPdf(QCustomPlot& chart, const QString& path) {
    return chart.savePdf(path, chart.width(), chart.height());
}

QMimeData* ChartMimeData(QCustomPlot& chart) {
    auto* data = new QMimeData;
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    if (RenderSvg(chart, svg)) data->setData(kSvgMimeType, svg.data());
    data->setImageData(chart.toPixmap().toImage());
    return data;
}

void CopyChartToClipboard(QCustomPlot& chart) {
    QGuiApplication::clipboard()->setMimeData(ChartMimeData(chart));
}

bool PrintChartOn(QCustomPlot& chart, QPrinter& printer) {
    QCPPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The chart at its screen size, scaled to fit the page.
    const double scale = std::min(page.width() / chart.width(), page.height() / chart.height());
    painter.scale(scale, scale);
    chart.toPainter(&painter, chart.width(), chart.height());
    return painter.end();
}

bool PrintChart(QCustomPlot& chart, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintChartOn(chart, printer);
}

}  // namespace korvane
