#include "gui/forms/Density.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/model/density_list.h"

namespace korvane {
namespace {

constexpr int kDesignWidth_px = 330;
constexpr int kDesignHeight_px = 360;
constexpr int kColumnWidth_px = 140;

QString ToText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* Button(const char* name, QWidget* parent) {
    auto* button = new QPushButton(name, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The list as a table: one row per entry and the empty last row; the header
// row is the view's header.
class DensityTableModel : public QAbstractTableModel {
public:
    DensityTableModel(const DensityList& list, QObject* parent)
        : QAbstractTableModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(list_.Entries().size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (row >= list_.Entries().size()) return QString();
        const DensityEntry& entry = list_.Entries()[row];
        return QString::fromStdString(index.column() == 0 ? entry.formula : entry.density_g_cm3);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        return ToText(section == 0 ? kDensityCompositionHeader : kDensityValueHeader);
    }

    void Reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const DensityList& list_;
};

TDensityForm::TDensityForm(DensityList& list, QWidget* parent)
    : QWidget(parent, Qt::Window),
      list_(list),
      table_(new DensityTableModel(list, this)),
      table_view_(new QTableView(this)),
      Composition(new QLineEdit(this)),
      Density(new QLineEdit(this)) {
    setObjectName("DensityForm");
    setWindowTitle("Density (Value defined by User)");
    setAttribute(Qt::WA_QuitOnClose, false);

    table_view_->setObjectName("DensityList");
    table_view_->setModel(table_);
    table_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_view_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_view_->verticalHeader()->hide();
    table_view_->horizontalHeader()->setDefaultSectionSize(kColumnWidth_px);
    table_view_->horizontalHeader()->setStretchLastSection(true);
    Composition->setObjectName("Composition");
    Density->setObjectName("Density");

    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(ToText(kDensityCompositionHeader), this), 0, 0);
    edits->addWidget(new QLabel(ToText(kDensityValueHeader), this), 0, 1);
    edits->addWidget(Composition, 1, 0);
    edits->addWidget(Density, 1, 1);

    QPushButton* add = Button("AddToList", this);
    QPushButton* remove = Button("Delete", this);
    QPushButton* close = Button("Close", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_view_, 1);
    layout->addLayout(edits);
    layout->addLayout(buttons);
    resize(kDesignWidth_px, kDesignHeight_px);
    setMinimumSize(1, 1);

    connect(add, &QPushButton::clicked, this, &TDensityForm::AddToListClick);
    connect(remove, &QPushButton::clicked, this, &TDensityForm::DeleteClick);
    connect(close, &QPushButton::clicked, this, &TDensityForm::CloseClick);
}

void TDensityForm::FormCreate(const std::filesystem::path& default_file) {
    list_.ReadDensityList(default_file);
    ShowList();
}

void TDensityForm::ShowList() {
    table_->Reload();
}

void TDensityForm::AddToListClick() {
    if (!list_.AddToList(Composition->text().toStdString(), Density->text().toStdString())) {
        return;
    }
    Composition->clear();
    Density->clear();
    ShowList();
}

void TDensityForm::DeleteClick() {
    const QModelIndex current = table_view_->currentIndex();
    if (!current.isValid()) return;
    // The view's rows start below the header row of the list.
    if (list_.DeleteRow(current.row() + 1)) ShowList();
}

void TDensityForm::CloseClick() {
    hide();
}

}  // namespace korvane
