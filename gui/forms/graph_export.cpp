#include "gui/forms/graph_export.h"

#include <qcustomplot.h>

#include <QAction>
#include <QFileInfo>
#include <QTabWidget>
#include <stdexcept>
#include <system_error>

#include "gui/forms/Graph.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/graph_chart_export.h"
#include "gui/model/number_text.h"
#include "gui/results/csv_export.h"
#include "gui/results/export_file_name.h"
#include "gui/results/measured_reading.h"
#include "gui/results/save_all.h"

namespace korvane {

namespace {

const QString kCsvFilter = "*.csv (CSV File) (*.csv)";
const QString kSvgFilter = "*.svg (Scalable Vector Graphics) (*.svg)";
const QString kPdfFilter = "*.pdf (PDF File) (*.pdf)";

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

GraphExport::GraphExport(TFormGraph& view, const MainParameters& parameters, Dialogs& dialogs,
                         const ExpSlots& measured, SettingsFileSource settings_file,
                         QObject* parent)
    : QObject(parent),
      view_(view),
      parameters_(parameters),
      dialogs_(dialogs),
      measured_(measured),
      settings_file_(std::move(settings_file)) {
    const auto on = [this](GraphMenu entry, void (GraphExport::*handler)()) {
        connect(&view_.MenuAction(entry), &QAction::triggered, this,
                [this, handler] { (this->*handler)(); });
    };
    on(GraphMenu::SaveChartAs, &GraphExport::SaveAs1Click);
    on(GraphMenu::SaveAll, &GraphExport::SaveClick);
    on(GraphMenu::Copy, &GraphExport::Copy1Click);
    on(GraphMenu::Print, &GraphExport::Print1Click);
}

void GraphExport::SaveChartCsv(const std::filesystem::path& path) const {
    const ResultsTab tab = view_.ActiveTab();
    // A measured spectrum's energy copy starts with its own header lines.
    const HeadSkipDetector copy_header_lines = [this](const std::filesystem::path& file) {
        return CopyHeaderLines(measured_, file);
    };
    const std::vector<CsvColumn> columns = CsvColumns(view_.CurrentView(), tab, copy_header_lines);
    if (tab == ResultsTab::CompositionA) return SaveCompositionCsv(columns, path);
    if (tab == ResultsTab::CompositionE15) return SaveCompositionE15Csv(columns, path);
    // Both energy tables take the rows inside the Energy Spectra chart's view.
    const QCPRange window = view_.Chart(TFormGraph::EnergySpectra).xAxis->range();
    const EnergyCsvSettings settings{
        .window_keV = {window.lower, window.upper},
        .kev_per_channel = ParseReal(parameters_.Text(MainEdit::KeVPerChannel)),
        .scale = view_.ScaleInForce()};
    if (tab == ResultsTab::EnergySpectra)
        SaveEnergyCsv(columns, settings, path);
    else
        SaveDetailCsv(columns, settings, path);
}

bool GraphExport::SaveChart(const std::filesystem::path& path) {
    QCustomPlot& chart = view_.Chart(view_.PageResults().currentIndex());
    const QString file = QString::fromStdString(path.string());
    const QString suffix = QFileInfo(file).suffix().toLower();
    try {
        bool saved = true;
        if (suffix == "svg")
            saved = SaveChartSvg(chart, file);
        else if (suffix == "pdf")
            saved = SaveChartPdf(chart, file);
        else
            SaveChartCsv(path);
        if (!saved) dialogs_.ShowError(&view_, "Cannot write " + file);
        return saved;
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(&view_, QString::fromStdString(error.what()));
        return false;
    }
}

void GraphExport::SaveAs1Click() {
    QString proposed;
    if (settings_file_) proposed = QString::fromStdString(settings_file_().stem().string());
    const FileDialogRequest request{.title = "Save Chart As",
                                    .default_suffix = "csv",
                                    .file_name = proposed,
                                    .folder = save_chart_folder_,
                                    .filters = {kCsvFilter, kSvgFilter, kPdfFilter}};
    const std::optional<SaveChoice> chosen = dialogs_.ChooseFileAndTypeToSave(&view_, request);
    if (!chosen) return;
    // A name without extension is saved as the type chosen in the dialog.
    const std::filesystem::path path =
        WithTypeSuffix(chosen->file.toStdString(), FilterSuffix(chosen->filter.toStdString()));
    save_chart_folder_ = QFileInfo(chosen->file).absolutePath();
    std::error_code error;
    if (std::filesystem::exists(path, error) &&
        !dialogs_.AskYesNo(&view_, QString::fromStdString(ReplaceFileQuestion(path)))) {
        return;
    }
    SaveChart(path);
}

void GraphExport::SaveClick() {
    QString start_folder;
    if (settings_file_)
        start_folder = QString::fromStdString(settings_file_().parent_path().string());
    const std::optional<QString> destination =
        dialogs_.ChooseFolder(&view_, ToQString(kDestinationFolderTitle), start_folder);
    if (!destination) {
        dialogs_.Inform(&view_, ToQString(kNoDestinationMessage));
        return;
    }
    try {
        const SaveAllOutcome outcome =
            SaveAllToDir(view_.ResultFolder(), destination->toStdString());
        const QString message = QString::fromStdString(SaveAllMessage(outcome));
        if (outcome.failed.empty())
            dialogs_.Inform(&view_, message);
        else
            dialogs_.ShowError(&view_, message);
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(&view_, QString::fromStdString(error.what()));
    }
}

void GraphExport::Copy1Click() {
    CopyChartToClipboard(view_.Chart(view_.PageResults().currentIndex()));
}

void GraphExport::Print1Click() {
    PrintChart(view_.Chart(view_.PageResults().currentIndex()), &view_);
}

}  // namespace korvane
