#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <memory>

#include "gui/model/target_tables.h"

// The target's tables as Qt item models, for the grids of the target window.
// They only show the texts: every change goes through the target model's
// operations, after which Refresh() tells the grids what to redraw.
namespace korvane {

// A column caption of a grid, with its hint.
struct GridCaption {
    QString text;
    QString hint;
};

// Where a grid takes its cells from.
class TableSource {
public:
    virtual ~TableSource() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual QString Text(int column, int row) const = 0;
    // The text shown (the edited text unless the cell says more).
    virtual QString DisplayText(int column, int row) const { return Text(column, row); }
    // The cell's own hint (tool tip); none by default.
    virtual QString CellHint(int, int) const { return {}; }
    virtual bool IsEditable(int column, int row) const = 0;
    virtual GridCaption Caption(int column) const = 0;
    // Cells drawn like a fixed grid column (the layer numbers, the names).
    virtual bool IsFixedColumn(int column) const = 0;
};

class TargetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TargetTableModel(std::unique_ptr<TableSource> source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The tables changed: a new shape rebuilds the grid (closing its
    // editor), otherwise the cells are redrawn and an open editor keeps what
    // is typed in it.
    void Refresh();

    // The hint shown over every cell of the grid.
    void SetHint(const QString& hint);
    const QString& Hint() const { return hint_; }

private:
    std::unique_ptr<TableSource> source_;
    int shown_rows_ = 0;
    int shown_columns_ = 0;
    QString hint_;
};

// The composition, PCL or asymmetry table: layer numbers in column 0, element
// cells after them. Only cells holding an element can be edited: an element
// is chosen from the periodic table, not typed.
std::unique_ptr<TableSource> ElementGridSource(const TargetTables& tables, ElementGrid grid);
// Thickness (Å), density (g/cm3) and density flag; the flag is changed by a
// click, not typed.
std::unique_ptr<TableSource> ThicknessGridSource(const TargetTables& tables);
std::unique_ptr<TableSource> DiffusionGridSource(const TargetTables& tables);
// Slab thickness, slab count and total (1E15 atoms/cm2).
std::unique_ptr<TableSource> SlabGridSource(const TargetTables& tables);
// A per-element list: the element names and their values; only the values
// can be edited.
std::unique_ptr<TableSource> ElementListSource(const TargetTables& tables, ElementList list,
                                               GridCaption value_caption);

}  // namespace korvane
