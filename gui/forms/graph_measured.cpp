#include "gui/forms/graph_measured.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <stdexcept>
#include <system_error>

#include "gui/forms/Graph.h"
#include "gui/forms/Readexpdata.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/dialogs.h"
#include "gui/model/number_text.h"
#include "gui/results/exp_copy.h"
#include "gui/results/exp_load.h"
#include "gui/results/exp_settings_load.h"
#include "gui/results/measured_reading.h"

namespace korvane {

namespace {

constexpr int kSlotCount = TFormGraph::kSlotCount;
constexpr int kEnergyTabs = static_cast<int>(kEnergyTabCount);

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

GraphMeasuredSpectra::GraphMeasuredSpectra(TFormGraph& view, const MainParameters& parameters,
                                           Dialogs& dialogs, TSetExpDataDlg& exp_data_dialog,
                                           TReadExpDataForm* merge_window, QObject* parent)
    : QObject(parent),
      view_(view),
      parameters_(parameters),
      dialogs_(dialogs),
      exp_data_dialog_(exp_data_dialog),
      merge_window_(merge_window) {
    connect(&view_.MenuAction(GraphMenu::Load), &QAction::triggered, this,
            [this] { LoadMenuClick(); });
    connect(&view_.MenuAction(GraphMenu::SettingExpData), &QAction::triggered, this,
            [this] { SettingExpData1Click(); });
    connect(&view_, &TFormGraph::MeasuredRedrawNeeded, this, [this] {
        DrawExpData();
        DrawExpDataDetail();
    });
    view_.installEventFilter(this);
    for (int tab = 0; tab < kEnergyTabs; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            view_.ExpCheckBox(tab, slot).installEventFilter(this);
    }
}

void GraphMeasuredSpectra::TakeExpBoxStates() {
    for (int tab = 0; tab < kEnergyTabs; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            exp_slots_[slot].boxes[tab].checked = view_.ExpCheckBox(tab, slot).isChecked();
    }
}

void GraphMeasuredSpectra::ShowExpBoxes() {
    for (int tab = 0; tab < kEnergyTabs; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ExpSlot& exp = exp_slots_[slot];
            QCheckBox& box = view_.ExpCheckBox(tab, slot);
            const QString caption = QString::fromStdString(ExpSlotCaption(slot));
            box.setText(caption);
            box.setToolTip(QString::fromStdString(exp.source_file.string()));
            box.setChecked(exp.boxes[tab].checked);
            box.setVisible(exp.boxes[tab].visible);
            view_.ExpSeries(tab, slot).SetTitle(caption);
        }
    }
}

std::vector<ExpFileEntry> GraphMeasuredSpectra::SavedExpFiles() const {
    // The boxes as the user left them.
    ExpSlots shown = exp_slots_;
    for (int tab = 0; tab < kEnergyTabs; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            shown[slot].boxes[tab].checked = view_.ExpCheckBox(tab, slot).isChecked();
    }
    return ExpFileEntries(shown);
}

ExpReadSettings GraphMeasuredSpectra::ExpSettings(ChannelMode channel_mode) const {
    return MeasuredReadSettings(exp_data_dialog_.Texts(), parameters_, channel_mode);
}

bool GraphMeasuredSpectra::LoadExpFile(const std::filesystem::path& file) {
    try {
        TakeExpBoxStates();
        DialogQuestions questions(dialogs_, &view_);
        const std::optional<ExpAddResult> added = AddExpData(
            exp_slots_, file, ExpSettings(ChannelMode::Ask), questions, view_.ResultFolder());
        if (!added) return false;
        exp_data_dialog_.SetHeadSkips(added->header_lines);
        AddExpDataDetail(exp_slots_);
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(&view_, QString::fromStdString(error.what()));
        return false;
    }
    ShowExpBoxes();
    DrawExpData();
    DrawExpDataDetail();
    return true;
}

void GraphMeasuredSpectra::LoadExpFiles(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) LoadExpFile(file);
    view_.ResetZoom(-1);
}

void GraphMeasuredSpectra::RemoveExpSlot(int slot) {
    exp_slots_.Remove(static_cast<std::size_t>(slot));
    view_.ClearExpPoints(slot);
    for (int tab = 0; tab < kEnergyTabs; ++tab) view_.ReplotChart(tab);
    ShowExpBoxes();
}

void GraphMeasuredSpectra::RereadExpData() {
    try {
        TakeExpBoxStates();
        ExpReadSettings settings = ExpSettings(ChannelMode::Energy);
        settings.ask_dose = false;
        const std::vector<ExpRereadFailure> failures =
            korvane::RereadExpData(exp_slots_, settings, view_.ResultFolder());
        for (const ExpRereadFailure& failure : failures)
            dialogs_.ShowError(&view_, QString::fromStdString(failure.message));
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(&view_, QString::fromStdString(error.what()));
        return;
    }
    DrawExpData();
    DrawExpDataDetail();
}

void GraphMeasuredSpectra::LoadExpFromSettings(const std::filesystem::path& settings_file) {
    const std::optional<ExpSettingsLoad> load = korvane::LoadExpFromSettings(settings_file);
    if (!load) return;
    if (load->smoothing) view_.Smoothing().setValue(*load->smoothing);
    for (const ExpFileToLoad& entry : load->files) {
        try {
            TakeExpBoxStates();
            DialogQuestions questions(dialogs_, &view_);
            ExpReadSettings settings = ExpSettings(entry.channel_mode);
            settings.kev_per_channel = entry.calibration.kev_per_channel;
            settings.offset_channel = entry.calibration.offset_channel;
            const std::optional<ExpAddResult> added =
                AddExpData(exp_slots_, entry.file, settings, questions, view_.ResultFolder());
            if (!added) continue;
            exp_data_dialog_.SetHeadSkips(added->header_lines);
            AddExpDataDetail(exp_slots_);
        } catch (const std::runtime_error& error) {
            dialogs_.ShowError(&view_, QString::fromStdString(error.what()));
        }
        ShowExpBoxes();
        DrawExpData();
        DrawExpDataDetail();
        view_.ResetZoom(-1);
    }
}

void GraphMeasuredSpectra::ReplaceExpFromSettings(const std::filesystem::path& settings_file) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (exp_slots_.InUse(static_cast<std::size_t>(slot))) RemoveExpSlot(slot);
    }
    LoadExpFromSettings(settings_file);
    view_.ResetZoom(-1);
}

void GraphMeasuredSpectra::DrawExpData() {
    DrawExpSeries(TFormGraph::EnergySpectra);
}

void GraphMeasuredSpectra::DrawExpDataDetail() {
    DrawExpSeries(TFormGraph::EnergySpectra2);
}

void GraphMeasuredSpectra::DrawExpSeries(int energy_tab) {
    view_.WithValueMessages([this, energy_tab] {
        const YieldScale scale = view_.ScaleInForce();
        const int smoothing = view_.Smoothing().value();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ExpSlot& exp = exp_slots_[slot];
            if (!exp.boxes[energy_tab].visible) continue;
            // The Detail tab draws only while the source file is still there.
            std::error_code error;
            if (energy_tab == TFormGraph::EnergySpectra2 &&
                !std::filesystem::exists(exp.source_file, error))
                continue;
            if (!std::filesystem::exists(exp.energy_copy, error)) continue;
            // The copy's own header count, so that each slot skips its own lines.
            view_.ShowExpPoints(
                energy_tab, slot,
                ReadExpCopyPoints(exp.energy_copy, exp.copy_header_lines, smoothing, scale));
        }
        view_.ReplotChart(energy_tab);
    });
}

std::optional<int> GraphMeasuredSpectra::SlotOfBox(const QObject* box) const {
    for (int tab = 0; tab < kEnergyTabs; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (box == &view_.ExpCheckBox(tab, slot)) return slot;
        }
    }
    return std::nullopt;
}

bool GraphMeasuredSpectra::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (const std::optional<int> slot = SlotOfBox(watched)) {
            RemoveExpSlot(*slot);
            return true;
        }
    }
    if (watched != &view_) return false;
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (enter->mimeData()->hasUrls()) enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::filesystem::path> files;
        for (const QUrl& url : drop->mimeData()->urls()) {
            if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
        }
        if (files.empty()) return true;
        drop->acceptProposedAction();
        LoadExpFiles(files);
        return true;
    }
    return false;
}

void GraphMeasuredSpectra::SettingExpData1Click() {
    exp_data_dialog_.show();
    exp_data_dialog_.raise();
}

void GraphMeasuredSpectra::LoadMenuClick() {
    const FileDialogRequest request{.title = "Load",
                                    .default_suffix = {},
                                    .file_name = {},
                                    .folder = {},
                                    .filters = {"*.* (All Files) (*)", "*.1d (1-Dim. data) (*.1d)",
                                                "*.dat (normal data) (*.dat)"}};
    const QStringList chosen = dialogs_.ChooseFilesToOpen(&view_, request);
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

std::vector<std::filesystem::path> GraphMeasuredSpectra::FilesFromMergeWindow(
    const QStringList& chosen) {
    const ExpDataSettingsTexts texts = exp_data_dialog_.Texts();
    try {
        // The scan finds the dose at the configured line and column whether
        // or not the dose setting is on.
        const int detected =
            merge_window_->Fill(chosen, QString::fromStdString(texts.head_skips),
                                ParseInteger(texts.dose_line), ParseInteger(texts.dose_column));
        exp_data_dialog_.SetHeadSkips(detected);
    } catch (const std::runtime_error& error) {
        dialogs_.ShowError(&view_, QString::fromStdString(error.what()));
        return {};
    }
    if (merge_window_->exec() != QDialog::Accepted) return {};
    std::vector<std::filesystem::path> files;
    for (const QString& file : merge_window_->FilesToLoad()) files.push_back(file.toStdString());
    return files;
}

}  // namespace korvane
