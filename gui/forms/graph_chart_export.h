#pragma once

#include <QString>

class QCustomPlot;
class QMimeData;
class QPrinter;
class QWidget;

// Pictures of a results chart: vector files, the clipboard and the printer.
// Sizes are the chart's size on screen, so that the picture looks as shown.
namespace korvane {

// The chart as an SVG file. False when the file cannot be written.
bool SaveChartSvg(QCustomPlot& chart, const QString& path);

// The chart as a one-page PDF file. False when the file cannot be written.
bool SaveChartPdf(QCustomPlot& chart, const QString& path);

// The chart for the clipboard: as SVG ("image/svg+xml") for programs that
// take vector pictures, and as an image for the others. The caller owns it.
QMimeData* ChartMimeData(QCustomPlot& chart);

// Puts the chart on the clipboard (ChartMimeData).
void CopyChartToClipboard(QCustomPlot& chart);

// Prints the chart on one page of the printer, scaled to fit. False when the
// printer cannot be drawn on.
bool PrintChartOn(QCustomPlot& chart, QPrinter& printer);

// Asks for a printer (the desktop's print dialog) and prints the chart on
// it. False when the user cancelled or printing failed.
bool PrintChart(QCustomPlot& chart, QWidget* parent);

}  // namespace korvane
