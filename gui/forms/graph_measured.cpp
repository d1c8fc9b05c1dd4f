// The results window's measured spectra: loading files into the ten
// experimental slots, drawing their energy copies smoothed and scaled,
// re-reading, removing, files dropped onto the window and the spectra a
// settings file lists.
#include <qcustomplot.h>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include "gui/forms/Graph.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/dialogs.h"
#include "gui/model/number_text.h"
#include "gui/results/exp_copy.h"
#include "gui/results/exp_data_settings.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_load.h"
#include "gui/results/exp_settings_load.h"

namespace korvane {

namespace {

// The reading's two questions, put to the user as Yes/No message boxes.
class DialogQuestions : public ExpReadQuestions {
public:
    DialogQuestions(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

    bool NormalizeDose(const std::string& question) override {
        return dialogs_.AskYesNo(parent_, QString::fromStdString(question));
    }
    bool XAxisIsChannelNumber(const std::string& question) override {
        return dialogs_.AskYesNo(parent_, QString::fromStdString(question));
    }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
};

}  // namespace

void TFormGraph::TakeExpBoxStates() {
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            exp_slots_[slot].boxes[tab].checked = exp_boxes_[tab][slot]->isChecked();
    }
}

void TFormGraph::ShowExpBoxes() {
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ExpSlot& exp = exp_slots_[slot];
            QCheckBox& box = *exp_boxes_[tab][slot];
            const QString caption = QString::fromStdString(ExpSlotCaption(slot));
            box.setText(caption);
            box.setToolTip(QString::fromStdString(exp.source_file.string()));
            box.setChecked(exp.boxes[tab].checked);
            box.setVisible(exp.boxes[tab].visible);
            exp_series_[tab][slot]->SetTitle(caption);
        }
    }
}

std::vector<ExpFileEntry> TFormGraph::SavedExpFiles() const {
    std::vector<ExpFileEntry> entries;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool listed = !exp_boxes_[EnergySpectra][slot]->isHidden() &&
                            exp_boxes_[EnergySpectra][slot]->isChecked() &&
                            exp_boxes_[EnergySpectra2][slot]->isChecked();
        if (listed)
            entries.push_back({exp_slots_[slot].source_file, exp_slots_[slot].channel_numbers});
    }
    return entries;
}

ExpReadSettings TFormGraph::ExpSettings(ChannelMode channel_mode) const {
    const ExpDataSettingsTexts texts =
        exp_data_dialog_ != nullptr ? exp_data_dialog_->Texts() : ExpDataSettingsTexts{};
    ExpReadSettings settings;
    settings.header_lines = HeadSkipCount(texts);
    settings.dose = DoseSettingOf(texts);
    settings.main_dose_text = parameters_.Text(MainEdit::TotalCurrent);
    settings.channel_mode = channel_mode;
    settings.offset_channel = ParseReal(parameters_.Text(MainEdit::OffsetChannel));
    settings.kev_per_channel = ParseReal(parameters_.Text(MainEdit::KeVPerChannel));
    return settings;
}

bool TFormGraph::LoadExpFile(const std::filesystem::path& file) {
    std::optional<ExpAddResult> added;
    std::optional<std::size_t> detail;
    try {
        TakeExpBoxStates();
        DialogQuestions questions(dialogs_, this);
        added =
            AddExpData(exp_slots_, file, ExpSettings(ChannelMode::Ask), questions, result_folder_);
        if (!added) return false;
        if (exp_data_dialog_ != nullptr) exp_data_dialog_->SetHeadSkips(added->header_lines);
        detail = AddExpDataDetail(exp_slots_);
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
        return false;
    }
    ShowExpBoxes();
    DrawExpData();
    DrawExpDataDetail();
    return true;
}

void TFormGraph::LoadExpFiles(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) LoadExpFile(file);
    ResetZoom(-1);
}

void TFormGraph::RemoveExpSlot(int slot) {
    exp_slots_.Remove(static_cast<std::size_t>(slot));
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        exp_drawn_[tab][slot] = Series{};
        exp_series_[tab][slot]->Clear();
        exp_series_[tab][slot]->SetVisible(false);
        charts_[tab]->replot();
    }
    ShowExpBoxes();
}

void TFormGraph::RereadExpData() {
    try {
        TakeExpBoxStates();
        ExpReadSettings settings = ExpSettings(ChannelMode::Energy);
        settings.ask_dose = false;
        const std::vector<ExpRereadFailure> failures =
            korvane::RereadExpData(exp_slots_, settings, result_folder_);
        for (const ExpRereadFailure& failure : failures)
            dialogs_.ShowError(this, QString::fromStdString(failure.message));
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
        return;
    }
    DrawExpData();
    DrawExpDataDetail();
}

void TFormGraph::LoadExpFromSettings(const std::filesystem::path& settings_file) {
    const std::optional<ExpSettingsLoad> load = korvane::LoadExpFromSettings(settings_file);
    if (!load) return;
    if (load->smoothing) Smoothing_->setValue(*load->smoothing);
    for (const ExpFileToLoad& entry : load->files) {
        try {
            TakeExpBoxStates();
            DialogQuestions questions(dialogs_, this);
            ExpReadSettings settings = ExpSettings(entry.channel_mode);
            settings.kev_per_channel = entry.calibration.kev_per_channel;
            settings.offset_channel = entry.calibration.offset_channel;
            const std::optional<ExpAddResult> added =
                AddExpData(exp_slots_, entry.file, settings, questions, result_folder_);
            if (!added) continue;
            if (exp_data_dialog_ != nullptr) exp_data_dialog_->SetHeadSkips(added->header_lines);
            AddExpDataDetail(exp_slots_);
        } catch (const std::runtime_error& error) {
            dialogs_.ShowError(this, QString::fromStdString(error.what()));
        }
        ShowExpBoxes();
        DrawExpData();
        DrawExpDataDetail();
        ResetZoom(-1);
    }
}

void TFormGraph::ReplaceExpFromSettings(const std::filesystem::path& settings_file) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (exp_slots_.InUse(static_cast<std::size_t>(slot))) RemoveExpSlot(slot);
    }
    LoadExpFromSettings(settings_file);
    ResetZoom(-1);
}

void TFormGraph::DrawExpSeries(int energy_tab) {
    WithValueMessages([this, energy_tab] {
        const YieldScale scale = ScaleInForce();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ExpSlot& exp = exp_slots_[slot];
            if (!exp.boxes[energy_tab].visible) continue;
            // The Detail tab draws only while the source file is still there.
            std::error_code error;
            if (energy_tab == EnergySpectra2 && !std::filesystem::exists(exp.source_file, error))
                continue;
            if (!std::filesystem::exists(exp.energy_copy, error)) continue;
            // The copy's own header count, so that each slot skips its own lines.
            std::vector<SeriesPoint> points = ReadExpCopyPoints(
                exp.energy_copy, exp.copy_header_lines, Smoothing_->value(), scale);
            Series& drawn = exp_drawn_[energy_tab][slot];
            drawn.curves.clear();
            if (!points.empty()) drawn.curves.push_back(std::move(points));
            exp_series_[energy_tab][slot]->SetPoints(drawn);
            exp_series_[energy_tab][slot]->SetVisible(exp_boxes_[energy_tab][slot]->isChecked());
        }
        charts_[energy_tab]->replot();
    });
}

bool TFormGraph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
            for (int slot = 0; slot < kSlotCount; ++slot) {
                if (watched != exp_boxes_[tab][slot]) continue;
                RemoveExpSlot(slot);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormGraph::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormGraph::dropEvent(QDropEvent* event) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    if (files.empty()) return;
    event->acceptProposedAction();
    LoadExpFiles(files);
}

void TFormGraph::SettingExpData1Click() {
    if (exp_data_dialog_ == nullptr) return;
    exp_data_dialog_->show();
    exp_data_dialog_->raise();
}

}  // namespace korvane
