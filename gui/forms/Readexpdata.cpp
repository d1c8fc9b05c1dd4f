#include "gui/forms/Readexpdata.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "gui/forms/Ndose.h"
#include "gui/forms/dialogs.h"
#include "gui/model/number_text.h"
#include "gui/results/exp_fields.h"

namespace korvane {
namespace {

constexpr int kColumnCount = 4;
constexpr std::array<int, kColumnCount> kColumnWidths_px = {507, 64, 65, 64};
constexpr int kDesignWidth_px = 760;
constexpr int kDesignHeight_px = 300;
constexpr int kHeadSkipWidth_px = 60;
const QString kOutputSuffix = ".1d";

QString ToText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QString CellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

TReadExpDataForm::TReadExpDataForm(Dialogs& dialogs, TNDose& n_dose, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), n_dose_(n_dose) {
    setObjectName("ReadExpDataForm");
    setWindowTitle("Read Exp Data");

    HeadSkip_ = new QLineEdit("1", this);
    HeadSkip_->setObjectName("HeadSkip");
    HeadSkip_->setMaximumWidth(kHeadSkipWidth_px);
    auto* up = Button("Up", "MoveUp", this);
    auto* down = Button("Down", "MoveDown", this);
    connect(up, &QPushButton::clicked, this, [this] { MoveUpClick(); });
    connect(down, &QPushButton::clicked, this, [this] { MoveDownClick(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Head Line Skips", this));
    top->addWidget(HeadSkip_);
    top->addStretch();
    top->addWidget(up);
    top->addWidget(down);

    ExpFileData_ = new QTableWidget(0, kColumnCount, this);
    ExpFileData_->setObjectName("ExpFileData");
    ExpFileData_->setHorizontalHeaderLabels({ToText(kFileNameColumn), ToText(kMinEnergyColumn),
                                             ToText(kMaxEnergyColumn), ToText(kDoseColumn)});
    for (int column = 0; column < kColumnCount; ++column) {
        ExpFileData_->setColumnWidth(column, kColumnWidths_px[static_cast<std::size_t>(column)]);
    }
    ExpFileData_->setSelectionMode(QAbstractItemView::SingleSelection);

    OneData_ = new QCheckBox("Multi File -> One File -> Display", this);
    OneData_->setObjectName("OneData");
    OneData_->setChecked(true);
    connect(OneData_, &QCheckBox::clicked, this, [this] { OneDataClick(); });
    OutputFile_ = new QLineEdit(this);
    OutputFile_->setObjectName("OutputFile");
    CheckDose_ = new QCheckBox("Dose Check", this);
    CheckDose_->setObjectName("CheckDose");
    CheckDose_->setChecked(true);
    auto* ok = Button("Ok", "OkButton", this);
    ok->setDefault(true);
    auto* cancel = Button("Cancel", "CancelButton", this);
    connect(ok, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* output_row = new QHBoxLayout;
    output_row->addWidget(OneData_);
    output_row->addWidget(new QLabel("Output File", this));
    output_row->addWidget(OutputFile_, 1);
    auto* button_row = new QHBoxLayout;
    button_row->addWidget(CheckDose_);
    button_row->addStretch();
    button_row->addWidget(ok);
    button_row->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ExpFileData_, 1);
    layout->addLayout(output_row);
    layout->addLayout(button_row);
    resize(kDesignWidth_px, kDesignHeight_px);
    OneDataClick();
}

int TReadExpDataForm::Fill(const QStringList& files, const QString& head_skips, int dose_line,
                           int dose_column) {
    HeadSkip_->setText(head_skips);
    ExpMergeTable table;
    int detected = 0;
    for (const QString& file : files) {
        const std::filesystem::path path = file.toStdString();
        const ExpFileScan scan = ScanExpFile(path, dose_line, dose_column);
        detected = scan.header_lines;
        table.push_back({.file = file.toStdString(),
                         .min_energy = PlainDecimal(scan.min_energy),
                         .max_energy = PlainDecimal(scan.max_energy),
                         .dose = PlainDecimal(scan.dose)});
    }
    SetTable(table);
    OutputFile_->setText(files.isEmpty() ? QString() : files.front() + kOutputSuffix);
    return detected;
}

ExpMergeTable TReadExpDataForm::Table() const {
    ExpMergeTable table;
    for (int row = 0; row < ExpFileData_->rowCount(); ++row) {
        table.push_back({.file = CellText(*ExpFileData_, row, FileName).toStdString(),
                         .min_energy = CellText(*ExpFileData_, row, MinEng).toStdString(),
                         .max_energy = CellText(*ExpFileData_, row, MaxEng).toStdString(),
                         .dose = CellText(*ExpFileData_, row, Dose).toStdString()});
    }
    return table;
}

void TReadExpDataForm::SetTable(const ExpMergeTable& table) {
    ExpFileData_->setRowCount(static_cast<int>(table.size()));
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        const ExpMergeRow& cells = table[static_cast<std::size_t>(row)];
        ExpFileData_->setItem(row, FileName,
                              new QTableWidgetItem(QString::fromStdString(cells.file)));
        ExpFileData_->setItem(row, MinEng,
                              new QTableWidgetItem(QString::fromStdString(cells.min_energy)));
        ExpFileData_->setItem(row, MaxEng,
                              new QTableWidgetItem(QString::fromStdString(cells.max_energy)));
        ExpFileData_->setItem(row, Dose, new QTableWidgetItem(QString::fromStdString(cells.dose)));
    }
}

QStringList TReadExpDataForm::FilesToLoad() const {
    if (OneData_->isChecked()) return {OutputFile_->text()};
    QStringList files;
    for (int row = 0; row < ExpFileData_->rowCount(); ++row) {
        files.push_back(CellText(*ExpFileData_, row, FileName));
    }
    return files;
}

void TReadExpDataForm::OneDataClick() {
    const bool one_file = OneData_->isChecked();
    OutputFile_->setEnabled(one_file);
    QPalette palette = OutputFile_->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(one_file ? QPalette::Base : QPalette::Button));
    OutputFile_->setPalette(palette);
}

void TReadExpDataForm::SelectRow(int row) {
    ExpFileData_->setCurrentCell(
        row, ExpFileData_->currentColumn() < 0 ? FileName : ExpFileData_->currentColumn());
}

void TReadExpDataForm::MoveUpClick() {
    const int selected = ExpFileData_->currentRow();
    if (selected < 0) return;
    ExpMergeTable table = Table();
    const std::size_t moved = MoveRowUp(table, static_cast<std::size_t>(selected));
    SetTable(table);
    SelectRow(static_cast<int>(moved));
}

void TReadExpDataForm::MoveDownClick() {
    const int selected = ExpFileData_->currentRow();
    if (selected < 0) return;
    ExpMergeTable table = Table();
    const std::size_t moved = MoveRowDown(table, static_cast<std::size_t>(selected));
    SetTable(table);
    SelectRow(static_cast<int>(moved));
}

void TReadExpDataForm::OkButtonClick() {
    bool normalise = false;
    double target_dose = 1.0;
    const ExpMergeTable table = Table();
    if (CheckDose_->isChecked() && DoseTextsDiffer(table)) {
        if (const std::optional<double> dose =
                n_dose_.Ask(QString::fromStdString(table.front().dose))) {
            normalise = true;
            target_dose = *dose;
        }
    }
    if (OneData_->isChecked() && !MergeIntoOutput(normalise, target_dose)) return;
    accept();
}

bool TReadExpDataForm::MergeIntoOutput(bool normalise, double target_dose) {
    ExpMergeTable table = Table();
    try {
        if (RangesOverlap(table)) {
            dialogs_.Inform(this, ToText(kOverlapMessage));
            return false;
        }
        const QString output = OutputFile_->text();
        if (QFileInfo::exists(output) &&
            !dialogs_.AskYesNo(this, output + "  already exists.\nDo you want to replace it?")) {
            return false;
        }
        const int header_lines = ParseInteger(HeadSkip_->text().toStdString());
        MergeExpFiles(table, header_lines, normalise, target_dose, output.toStdString());
    } catch (const ValueError& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
        return false;
    } catch (const ExpDataError& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
        return false;
    }
    SetTable(table);
    return true;
}

}  // namespace korvane
