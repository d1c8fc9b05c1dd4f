// The results window's File and Edit menu: measured spectra loaded, the
// active chart saved as a table or a picture, copied to the clipboard or
// printed, and the result files saved into a folder.
#include <qcustomplot.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QTabWidget>

#include "gui/forms/Graph.h"
#include "gui/forms/Readexpdata.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/graph_chart_export.h"
#include "gui/model/number_text.h"
#include "gui/results/csv_export.h"
#include "gui/results/exp_data_settings.h"
#include "gui/results/export_file_name.h"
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

ResultsView TFormGraph::CurrentView() const {
    ResultsView view;
    view.folder = result_folder_;
    SetSimulatedView(view, slots_, series_);
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const QCheckBox& box = *exp_boxes_[tab][slot];
            view.experimental[slot][tab] = {.visible = !box.isHidden(),
                                            .checked = box.isChecked(),
                                            .has_points = !exp_series_[tab][slot]->IsEmpty()};
        }
    }
    return view;
}

void TFormGraph::SaveChartCsv(const std::filesystem::path& path) const {
    const auto tab = static_cast<ResultsTab>(PageResults_->currentIndex());
    // A measured spectrum's energy copy starts with its own header lines.
    const HeadSkipDetector copy_header_lines = [this](const std::filesystem::path& file) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (exp_slots_[slot].energy_copy == file)
                return static_cast<std::size_t>(exp_slots_[slot].copy_header_lines);
        }
        return std::size_t{0};
    };
    const std::vector<CsvColumn> columns = CsvColumns(CurrentView(), tab, copy_header_lines);
    if (tab == ResultsTab::CompositionA) return SaveCompositionCsv(columns, path);
    if (tab == ResultsTab::CompositionE15) return SaveCompositionE15Csv(columns, path);
    // Both energy tables take the rows inside the Energy Spectra chart's view.
    const QCPRange window = charts_[EnergySpectra]->xAxis->range();
    const EnergyCsvSettings settings{
        .window_keV = {window.lower, window.upper},
        .kev_per_channel = ParseReal(parameters_.Text(MainEdit::KeVPerChannel)),
        .scale = ScaleInForce()};
    if (tab == ResultsTab::EnergySpectra)
        SaveEnergyCsv(columns, settings, path);
    else
        SaveDetailCsv(columns, settings, path);
}

bool TFormGraph::SaveChart(const std::filesystem::path& path) {
    QCustomPlot& chart = *charts_[PageResults_->currentIndex()];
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
        if (!saved) dialogs_.ShowError(this, "Cannot write " + file);
        return saved;
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
        return false;
    }
}

void TFormGraph::SaveAs1Click() {
    QString proposed;
    if (settings_file_) proposed = QString::fromStdString(settings_file_().stem().string());
    const FileDialogRequest request{.title = "Save Chart As",
                                    .default_suffix = "csv",
                                    .file_name = proposed,
                                    .folder = save_chart_folder_,
                                    .filters = {kCsvFilter, kSvgFilter, kPdfFilter}};
    const std::optional<SaveChoice> chosen = dialogs_.ChooseFileAndTypeToSave(this, request);
    if (!chosen) return;
    // A name without extension is saved as the type chosen in the dialog.
    const std::filesystem::path path =
        WithTypeSuffix(chosen->file.toStdString(), FilterSuffix(chosen->filter.toStdString()));
    save_chart_folder_ = QFileInfo(chosen->file).absolutePath();
    std::error_code error;
    if (std::filesystem::exists(path, error) &&
        !dialogs_.AskYesNo(this, QString::fromStdString(ReplaceFileQuestion(path)))) {
        return;
    }
    SaveChart(path);
}

void TFormGraph::LoadMenuClick() {
    const FileDialogRequest request{.title = "Load",
                                    .default_suffix = {},
                                    .file_name = {},
                                    .folder = {},
                                    .filters = {"*.* (All Files) (*)", "*.1d (1-Dim. data) (*.1d)",
                                                "*.dat (normal data) (*.dat)"}};
    const QStringList chosen = dialogs_.ChooseFilesToOpen(this, request);
    if (chosen.isEmpty()) return;
    std::vector<std::filesystem::path> files;
    if (chosen.size() == 1 || merge_window_ == nullptr) {
        for (const QString& file : chosen) files.push_back(file.toStdString());
    } else {
        files = FilesFromMergeWindow(chosen);
        if (files.empty()) return;
    }
    LoadExpFiles(files);
}

std::vector<std::filesystem::path> TFormGraph::FilesFromMergeWindow(const QStringList& chosen) {
    const ExpDataSettingsTexts texts =
        exp_data_dialog_ != nullptr ? exp_data_dialog_->Texts() : ExpDataSettingsTexts{};
    try {
        // The scan finds the dose at the configured line and column whether
        // or not the dose setting is on.
        const int detected =
            merge_window_->Fill(chosen, QString::fromStdString(texts.head_skips),
                                ParseInteger(texts.dose_line), ParseInteger(texts.dose_column));
        if (exp_data_dialog_ != nullptr) exp_data_dialog_->SetHeadSkips(detected);
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
        return {};
    }
    if (merge_window_->exec() != QDialog::Accepted) return {};
    std::vector<std::filesystem::path> files;
    for (const QString& file : merge_window_->FilesToLoad()) files.push_back(file.toStdString());
    return files;
}

void TFormGraph::SaveClick() {
    QString start_folder;
    if (settings_file_)
        start_folder = QString::fromStdString(settings_file_().parent_path().string());
    const std::optional<QString> destination =
        dialogs_.ChooseFolder(this, ToQString(kDestinationFolderTitle), start_folder);
    if (!destination) {
        dialogs_.Inform(this, ToQString(kNoDestinationMessage));
        return;
    }
    try {
        const SaveAllOutcome outcome = SaveAllToDir(result_folder_, destination->toStdString());
        const QString message = QString::fromStdString(SaveAllMessage(outcome));
        if (outcome.failed.empty())
            dialogs_.Inform(this, message);
        else
            dialogs_.ShowError(this, message);
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
    }
}

void TFormGraph::Copy1Click() {
    CopyChartToClipboard(*charts_[PageResults_->currentIndex()]);
}

void TFormGraph::Print1Click() {
    PrintChart(*charts_[PageResults_->currentIndex()], this);
}

}  // namespace korvane
