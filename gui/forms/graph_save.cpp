// The results window's File and Edit menu: the active chart saved as a
// table or a picture, copied to the clipboard or printed.
#include <qcustomplot.h>

#include <QFileInfo>
#include <QTabWidget>

#include "gui/forms/Graph.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/graph_chart_export.h"

namespace korvane {

namespace {

const QString kSvgFilter = "*.svg (Scalable Vector Graphics) (*.svg)";
const QString kPdfFilter = "*.pdf (PDF File) (*.pdf)";

}  // namespace

bool TFormGraph::SaveChart(const std::filesystem::path& path) {
    QCustomPlot& chart = *charts_[PageResults_->currentIndex()];
    const QString file = QString::fromStdString(path.string());
    const bool saved = QFileInfo(file).suffix().compare("pdf", Qt::CaseInsensitive) == 0
                           ? SaveChartPdf(chart, file)
                           : SaveChartSvg(chart, file);
    if (!saved) dialogs_.ShowError(this, "Cannot write " + file);
    return saved;
}

void TFormGraph::SaveAs1Click() {
    QString proposed;
    if (settings_file_) proposed = QString::fromStdString(settings_file_().stem().string());
    const FileDialogRequest request{.title = "Save Chart As",
                                    .default_suffix = "svg",
                                    .file_name = proposed,
                                    .folder = save_chart_folder_,
                                    .filters = {kSvgFilter, kPdfFilter}};
    const std::optional<QString> chosen = dialogs_.ChooseFileToSave(this, request);
    if (!chosen) return;
    save_chart_folder_ = QFileInfo(*chosen).absolutePath();
    SaveChart(chosen->toStdString());
}

void TFormGraph::Copy1Click() {
    CopyChartToClipboard(*charts_[PageResults_->currentIndex()]);
}

void TFormGraph::Print1Click() {
    PrintChart(*charts_[PageResults_->currentIndex()], this);
}

}  // namespace korvane
