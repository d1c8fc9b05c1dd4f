#include "gui/forms/Summation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace korvane {
namespace {

constexpr int kColumnWidth_px = 80;
constexpr int kRowHeight_px = 20;
constexpr int kColorPanelSize_px = 20;
constexpr int kDesignWidth_px = 500;
constexpr int kDesignHeight_px = 300;
// The fixed header row and region column count among the table's rows and
// columns, which never fall below two.
constexpr int kMinimumTableSize = 2;

QColor ToQColor(const Rgb& colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QString ToText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TSummation::TSummation(RegionList& regions, std::function<SummationContext()> results_window,
                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      regions_(regions),
      results_window_(std::move(results_window)),
      DeleteROI_(new QPushButton("Delete", this)),
      ColorPanel_(new QFrame(this)),
      ReCalcSum_(new QPushButton("Re Calc.", this)),
      EngRange_(new QLabel("Eng Range", this)),
      SumResults_(new QTableWidget(this)) {
    setObjectName("Summation");
    setWindowTitle("Summation");
    setAttribute(Qt::WA_QuitOnClose, false);

    DeleteROI_->setObjectName("DeleteROI");
    ReCalcSum_->setObjectName("ReCalcSum");
    EngRange_->setObjectName("EngRange");
    ColorPanel_->setObjectName("ColorPanel");
    ColorPanel_->setFixedSize(kColorPanelSize_px, kColorPanelSize_px);
    ColorPanel_->setFrameShape(QFrame::Panel);
    ColorPanel_->setAutoFillBackground(true);

    // Row 0 and column 0 of the table are its headers, so that they stay in
    // place when the table scrolls.
    SumResults_->setObjectName("SumResults");
    SumResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SumResults_->setSelectionBehavior(QAbstractItemView::SelectRows);
    SumResults_->horizontalHeader()->setDefaultSectionSize(kColumnWidth_px);
    // Wide enough for "N ± √N" and the comparison columns' headers.
    SumResults_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SumResults_->verticalHeader()->setDefaultSectionSize(kRowHeight_px);
    SumResults_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SumResults_->verticalHeader()->setFixedWidth(kColumnWidth_px);
    SumResults_->setColumnCount(kMinimumTableSize - 1);
    SumResults_->setRowCount(kMinimumTableSize - 1);
    SumResults_->setHorizontalHeaderLabels({QString()});
    SumResults_->setVerticalHeaderLabels({QString()});

    connect(DeleteROI_, &QPushButton::clicked, this, [this] { DeleteROIClick(); });
    connect(ReCalcSum_, &QPushButton::clicked, this, [this] { ReCalcSumClick(); });
    connect(SumResults_, &QTableWidget::cellPressed, this,
            [this](int row, int) { SumResultsMouseDown(row + 1); });
    connect(SumResults_->verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int row) { SumResultsMouseDown(row + 1); });

    auto* top = new QHBoxLayout;
    top->addWidget(DeleteROI_);
    top->addWidget(ColorPanel_);
    top->addWidget(ReCalcSum_);
    top->addWidget(EngRange_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SumResults_, 1);
    resize(kDesignWidth_px, kDesignHeight_px);
}

void TSummation::RegionMarked(std::size_t region) {
    const ResultsTab tab = results_window_().active_tab;
    if (tab == ResultsTab::CompositionE15) {
        CalcDepthSums();
        ShowDepthRange(static_cast<int>(region));
    } else if (tab != ResultsTab::CompositionA) {
        CalcEnergySums();
        ShowEnergyRange(static_cast<int>(region));
    }
    show();
}

void TSummation::CalcEnergySums() {
    Show(korvane::CalcEnergySums(regions_, EnergySumColumns(results_window_().view)));
}

void TSummation::CalcDepthSums() {
    Show(korvane::CalcDepthSums(regions_, DepthSumColumns(results_window_().view)));
}

void TSummation::ShowEnergyRange(int region) {
    ShowRange(region, SumTable::Kind::Energy);
}

void TSummation::ShowDepthRange(int region) {
    ShowRange(region, SumTable::Kind::Depth);
}

void TSummation::ShowRange(int region, SumTable::Kind kind) {
    if (region < 0) return;
    const std::optional<Range> interval = regions_.Interval(static_cast<std::size_t>(region));
    if (!interval) return;
    EngRange_->setText(ToText(kind == SumTable::Kind::Depth ? DepthRangeText(*interval)
                                                            : EnergyRangeText(*interval)));
    QPalette palette = ColorPanel_->palette();
    palette.setColor(QPalette::Window, ToQColor(RegionColour(static_cast<std::size_t>(region))));
    ColorPanel_->setPalette(palette);
}

void TSummation::DeleteROIClick() {
    const std::optional<std::size_t> deleted = regions_.DeleteLast();
    if (!deleted) return;
    const int row = static_cast<int>(*deleted);  // the deleted region's table row
    if (row < SumResults_->rowCount()) {
        SumResults_->setVerticalHeaderItem(row, new QTableWidgetItem());
        for (int column = 0; column < SumResults_->columnCount(); ++column) {
            SumResults_->setItem(row, column, new QTableWidgetItem());
        }
    }
    SetRowCount(std::max(static_cast<int>(regions_.Count()) + 1, kMinimumTableSize));
    emit RegionDeleted(row);
}

void TSummation::DeleteAllRegions() {
    while (regions_.Count() > 0) DeleteROIClick();
    EngRange_->setText("Eng Range");
}

void TSummation::ReCalcSumClick() {
    switch (results_window_().active_tab) {
        case ResultsTab::EnergySpectra:
        case ResultsTab::EnergyDetail:
            CalcEnergySums();
            break;
        case ResultsTab::CompositionE15:
            CalcDepthSums();
            break;
        case ResultsTab::CompositionA:
            break;
    }
}

void TSummation::SumResultsMouseDown(int row) {
    ShowRange(row - 1, shown_kind_);
}

void TSummation::SetRowCount(int rows) {
    SumResults_->setRowCount(rows - 1);
}

void TSummation::Show(const SumTable& table) {
    shown_kind_ = table.kind;
    const int rows = static_cast<int>(table.RowCount());
    const int columns = static_cast<int>(table.ColumnCount());
    SumResults_->clear();
    SumResults_->setColumnCount(columns - 1);
    SetRowCount(rows);
    for (int column = 1; column < columns; ++column) {
        SumResults_->setHorizontalHeaderItem(column - 1,
                                             new QTableWidgetItem(ToText(table.cells[0][column])));
    }
    for (int row = 1; row < rows; ++row) {
        SumResults_->setVerticalHeaderItem(row - 1,
                                           new QTableWidgetItem(ToText(table.cells[row][0])));
        for (int column = 1; column < columns; ++column) {
            auto* item = new QTableWidgetItem(ToText(table.cells[row][column]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            SumResults_->setItem(row - 1, column - 1, item);
        }
    }
}

QString TSummation::Cell(int row, int column) const {
    const QTableWidgetItem* item = nullptr;
    if (row == 0 && column == 0) return {};
    if (row == 0) {
        item = SumResults_->horizontalHeaderItem(column - 1);
    } else if (column == 0) {
        item = SumResults_->verticalHeaderItem(row - 1);
    } else {
        item = SumResults_->item(row - 1, column - 1);
    }
    return item ? item->text() : QString();
}

int TSummation::RowCount() const {
    return SumResults_->rowCount() + 1;
}

int TSummation::ColumnCount() const {
    return SumResults_->columnCount() + 1;
}

}  // namespace korvane
