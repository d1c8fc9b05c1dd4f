#include "gui/forms/target_table_models.h"

#include <QBrush>
#include <QColor>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "gui/model/layer_composition.h"
#include "gui/model/slab_computation.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_model.h"

namespace korvane {
namespace {

// Fixed columns look like the grid's frame.
const QColor kFixedColumnColour(0xE4, 0xE4, 0xE4);

QString ToText(const std::string& text) {
    return QString::fromStdString(text);
}

class ElementGridCells : public TableSource {
public:
    ElementGridCells(const TargetTables& tables, ElementGrid grid) : tables_(tables), grid_(grid) {}

    int Rows() const override { return tables_.RowCount(); }
    int Columns() const override { return tables_.ColumnCount(); }
    QString Text(int column, int row) const override {
        return ToText(tables_.Cell(grid_, column, row));
    }
    bool IsEditable(int column, int row) const override {
        return column >= 1 && !IsEmptyCell(tables_.Cell(grid_, column, row));
    }
    GridCaption Caption(int column) const override {
        // Element columns are numbered as the areal-density hint counts them.
        if (column == 0) return {};
        return {QString::number(column), {}};
    }
    bool IsFixedColumn(int column) const override { return column == 0; }

private:
    const TargetTables& tables_;
    ElementGrid grid_;
};

class ThicknessGridCells : public TableSource {
public:
    explicit ThicknessGridCells(const TargetTables& tables) : tables_(tables) {}

    int Rows() const override { return tables_.RowCount(); }
    int Columns() const override { return static_cast<int>(kCaptions.size()); }
    QString Text(int column, int row) const override {
        const LayerThickness& layer = tables_.Thickness(row);
        switch (static_cast<ThicknessColumn>(column)) {
            case ThicknessColumn::Thickness:
                return ToText(layer.thickness_A);
            case ThicknessColumn::Density:
                return ToText(layer.density_g_cm3);
            case ThicknessColumn::DensityFlag:
                return ToText(layer.density_flag);
        }
        return {};
    }
    // A layer's rough density says so in its cell.
    QString DisplayText(int column, int row) const override {
        if (IsRoughDensity(column, row)) return Text(column, row) + kEstimateMark;
        return Text(column, row);
    }
    QString CellHint(int column, int row) const override {
        if (IsRoughDensity(column, row)) {
            std::string note = RoughDensityNote(tables_, row);
            note.front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(note.front())));
            return ToText(note);
        }
        if (static_cast<ThicknessColumn>(column) == ThicknessColumn::Density &&
            tables_.IsLayerRow(row) && tables_.Thickness(row).density_flag == kTableDensityFlag)
            return "From the density table shipped with Korvane (data/material-densities.dat)";
        return {};
    }
    bool IsEditable(int column, int) const override {
        return static_cast<ThicknessColumn>(column) != ThicknessColumn::DensityFlag;
    }
    GridCaption Caption(int column) const override {
        return kCaptions.at(static_cast<std::size_t>(column));
    }
    bool IsFixedColumn(int) const override { return false; }

private:
    bool IsRoughDensity(int column, int row) const {
        return static_cast<ThicknessColumn>(column) == ThicknessColumn::Density &&
               tables_.IsLayerRow(row) &&
               tables_.Thickness(row).density_flag == kRoughDensityFlag &&
               !LayerDensityQuery(tables_, row).empty();
    }

    inline static const QString kEstimateMark = " (estimate)";
    inline static const std::array<GridCaption, 3> kCaptions{{
        {"Thickness\n(A)", {}},
        {"Density\n(g/cm3)", {}},
        {"Fix", "0:Rough estimate, 1:Fix, U:User list, T:Density table"},
    }};
    const TargetTables& tables_;
};

class DiffusionGridCells : public TableSource {
public:
    explicit DiffusionGridCells(const TargetTables& tables) : tables_(tables) {}

    int Rows() const override { return tables_.RowCount(); }
    int Columns() const override { return 1; }
    QString Text(int, int row) const override { return ToText(tables_.Diffusion(row)); }
    bool IsEditable(int, int) const override { return true; }
    GridCaption Caption(int) const override { return {"(1E15/cm^2)", {}}; }
    bool IsFixedColumn(int) const override { return false; }

private:
    const TargetTables& tables_;
};

class SlabGridCells : public TableSource {
public:
    explicit SlabGridCells(const TargetTables& tables) : tables_(tables) {}

    int Rows() const override { return tables_.RowCount(); }
    int Columns() const override { return static_cast<int>(kCaptions.size()); }
    QString Text(int column, int row) const override {
        const LayerSlabs& slabs = tables_.Slabs(row);
        switch (static_cast<SlabColumn>(column)) {
            case SlabColumn::SlabThickness:
                return ToText(slabs.slab_thickness);
            case SlabColumn::SlabCount:
                return ToText(slabs.slab_count);
            case SlabColumn::Total:
                return ToText(slabs.total);
        }
        return {};
    }
    bool IsEditable(int, int) const override { return true; }
    GridCaption Caption(int column) const override {
        return kCaptions.at(static_cast<std::size_t>(column));
    }
    bool IsFixedColumn(int) const override { return false; }

private:
    inline static const std::array<GridCaption, 3> kCaptions{{
        {"Thickness\n(1E15/cm^2)", {}},
        {"*  Slabs  =", {}},
        {"Total\n(1E15/cm^2)", {}},
    }};
    const TargetTables& tables_;
};

class ElementListCells : public TableSource {
public:
    ElementListCells(const TargetTables& tables, ElementList list, GridCaption value_caption)
        : tables_(tables), list_(list), value_caption_(std::move(value_caption)) {}

    int Rows() const override { return static_cast<int>(tables_.List(list_).size()); }
    int Columns() const override { return 2; }
    QString Text(int column, int row) const override {
        const ElementListRow& entry = tables_.List(list_).at(static_cast<std::size_t>(row));
        return ToText(column == 0 ? entry.name : entry.value);
    }
    bool IsEditable(int column, int) const override { return column == 1; }
    GridCaption Caption(int column) const override {
        if (column == 0) return {};
        return value_caption_;
    }
    bool IsFixedColumn(int column) const override { return column == 0; }

private:
    const TargetTables& tables_;
    ElementList list_;
    GridCaption value_caption_;
};

}  // namespace

TargetTableModel::TargetTableModel(std::unique_ptr<TableSource> source, QObject* parent)
    : QAbstractTableModel(parent),
      source_(std::move(source)),
      shown_rows_(source_->Rows()),
      shown_columns_(source_->Columns()) {}

int TargetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_rows_;
}

int TargetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_columns_;
}

QVariant TargetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_rows_ || index.column() >= shown_columns_) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return source_->DisplayText(index.column(), index.row());
        case Qt::EditRole:
            return source_->Text(index.column(), index.row());
        case Qt::ToolTipRole: {
            if (!hint_.isEmpty()) return hint_;
            const QString cell_hint = source_->CellHint(index.column(), index.row());
            if (!cell_hint.isEmpty()) return cell_hint;
            return {};
        }
        case Qt::BackgroundRole:
            if (source_->IsFixedColumn(index.column())) return QBrush(kFixedColumnColour);
            return {};
        default:
            return {};
    }
}

QVariant TargetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= shown_columns_) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const GridCaption caption = source_->Caption(section);
    if (role == Qt::DisplayRole) return caption.text;
    if (role == Qt::ToolTipRole && !caption.hint.isEmpty()) return caption.hint;
    return {};
}

Qt::ItemFlags TargetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (source_->IsEditable(index.column(), index.row())) flags |= Qt::ItemIsEditable;
    return flags;
}

void TargetTableModel::Refresh() {
    const int rows = source_->Rows();
    const int columns = source_->Columns();
    if (rows != shown_rows_ || columns != shown_columns_) {
        beginResetModel();
        shown_rows_ = rows;
        shown_columns_ = columns;
        endResetModel();
        return;
    }
    if (rows == 0 || columns == 0) return;
    // The whole table at once: a view refreshes the editor of a cell only
    // when that single cell is reported, which would overwrite what is being
    // typed.
    emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}

void TargetTableModel::SetHint(const QString& hint) {
    hint_ = hint;
}

std::unique_ptr<TableSource> ElementGridSource(const TargetTables& tables, ElementGrid grid) {
    return std::make_unique<ElementGridCells>(tables, grid);
}

std::unique_ptr<TableSource> ThicknessGridSource(const TargetTables& tables) {
    return std::make_unique<ThicknessGridCells>(tables);
}

std::unique_ptr<TableSource> DiffusionGridSource(const TargetTables& tables) {
    return std::make_unique<DiffusionGridCells>(tables);
}

std::unique_ptr<TableSource> SlabGridSource(const TargetTables& tables) {
    return std::make_unique<SlabGridCells>(tables);
}

std::unique_ptr<TableSource> ElementListSource(const TargetTables& tables, ElementList list,
                                               GridCaption value_caption) {
    return std::make_unique<ElementListCells>(tables, list, std::move(value_caption));
}

}  // namespace korvane
