// The target window's grids: clicks, keys and cell edits, handed to the
// target model, and the grids scrolling together.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <optional>
#include <string>

#include "gui/forms/Target.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/target_grid_view.h"
#include "gui/forms/target_table_models.h"
#include "gui/model/target_cells.h"
#include "gui/run/engine_value_ranges.h"

namespace korvane {
namespace {

MouseButton ButtonOf(const QMouseEvent& event) {
    switch (event.button()) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        default:
            return MouseButton::Other;
    }
}

bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

std::string ToStd(const QString& text) {
    return text.toStdString();
}

bool IsDeleteKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Delete;
}

// The cell Delete empties: the grid's current cell when it may be edited.
std::optional<QModelIndex> CellToClear(const TargetGridView& view) {
    const QModelIndex index = view.currentIndex();
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable)) return std::nullopt;
    return index;
}

}  // namespace

// --- composition, PCL and asymmetry grids -------------------------------------

void TFormTarget::ConnectElementGrid(ElementGrid grid) {
    TargetGridView* view = controls_.ElementGridView(grid);
    view->SetMousePressHandler([this, grid](const QMouseEvent& event, const QModelIndex& index) {
        return StringGridTargetMouseDown(grid, event, index);
    });
    view->SetKeyPressHandler(
        [this, grid](const QKeyEvent& event) { return StringGridTargetKeyDown(grid, event); });
    view->SetCellEditHandlers({
        .begin = [this,
                  grid](const QModelIndex& index) { StringGridTargetGetEditText(grid, index); },
        .changed =
            [this, grid](const QModelIndex& index, const QString& text) {
                return StringGridTargetSetEditText(grid, index, text);
            },
        .commit = [this, grid](const QModelIndex& index, const QString& text,
                               bool) { StringGridTargetEditCommitted(grid, index, text); },
        .cancel = [this,
                   grid](const QModelIndex& index) { StringGridTargetEditCancelled(grid, index); },
    });
    connect(view, &QAbstractItemView::clicked, this, [this] { model_.MarkModified(); });
}

void TFormTarget::FinishElementEditing() {
    for (TargetGridView* view : controls_.element_grids) view->FinishEditing();
}

void TFormTarget::SelectInElementGrids(int column, int row) {
    for (TargetGridView* view : controls_.element_grids) {
        const QModelIndex index = view->model()->index(row, column);
        if (index.isValid() && view->currentIndex() != index) view->setCurrentIndex(index);
    }
}

bool TFormTarget::StringGridTargetMouseDown(ElementGrid grid, const QMouseEvent& event,
                                            const QModelIndex& index) {
    if (!index.isValid()) {
        FinishElementEditing();
        return false;
    }
    const int column = index.column();
    const int row = index.row();
    if (column > 0) {
        SelectInElementGrids(column, row);
        if (grid == ElementGrid::Composition) {
            if (const std::optional<std::string> hint = model_.CompositionHint(column, row)) {
                const QString text = QString::fromStdString(*hint);
                element_tables_[static_cast<std::size_t>(ElementGrid::Composition)]->SetHint(text);
                controls_.ElementGridView(ElementGrid::Composition)->setToolTip(text);
            }
        }
    }
    const TargetTables& tables = model_.Tables();
    if (column == 0 && row == tables.PlaceholderRow()) return true;
    const bool empty_cell =
        column > 0 && IsEmptyCell(tables.Cell(ElementGrid::Composition, column, row));
    if (column != 0 && !empty_cell) return false;  // the grid selects or edits the cell

    // A new layer, or an element for an empty cell: the open edit is done
    // first, since the rows and columns move.
    FinishElementEditing();
    model_.ClickElementGrid(column, row, ButtonOf(event), pick_element_);
    return true;
}

bool TFormTarget::StringGridTargetKeyDown(ElementGrid grid, const QKeyEvent& event) {
    if (IsEnterKey(event)) {
        model_.MarkModified();
        return false;
    }
    if (event.key() != Qt::Key_Delete) return false;
    const QModelIndex index = controls_.ElementGridView(grid)->currentIndex();
    if (index.isValid()) {
        model_.DeleteKey(index.column(), index.row());
    } else {
        model_.MarkModified();
    }
    return true;
}

void TFormTarget::StringGridTargetGetEditText(ElementGrid grid, const QModelIndex& index) {
    element_edit_start_text_ = model_.Tables().Cell(grid, index.column(), index.row());
    model_.BeginCellEdit(grid, index.column(), index.row());
}

QString TFormTarget::StringGridTargetSetEditText(ElementGrid grid, const QModelIndex& index,
                                                 const QString& text) {
    return QString::fromStdString(
        model_.CellTextChanged(grid, index.column(), index.row(), ToStd(text)));
}

void TFormTarget::StringGridTargetEditCommitted(ElementGrid grid, const QModelIndex& index,
                                                const QString& text) {
    if (model_.CommitCellEdit(grid, index.column(), index.row(), ToStd(text)) ==
        CommitOutcome::Refused) {
        QString message = QString::fromUtf8(kInvalidInputMessage.data(),
                                            static_cast<qsizetype>(kInvalidInputMessage.size()));
        if (model_.CommitRefusal())
            message += "\n" + QString::fromStdString(*model_.CommitRefusal());
        // Told once the editor has closed: a message box taking the focus
        // from an editor that is still open would commit it a second time.
        QTimer::singleShot(0, this, [this, message] { dialogs_.Inform(this, message); });
    }
}

void TFormTarget::TellRangeProblem(const std::optional<std::string>& problem) {
    if (!problem) return;
    // The value stays as typed (the user may be on the way to another one);
    // a run is refused until it is within range.
    const QString message = QString::fromStdString(*problem);
    QTimer::singleShot(0, this, [this, message] { dialogs_.Inform(this, message); });
}

// Escape: the cell returns to its text from before the edit (the typed text
// has already reached the cell, but was never checked).
void TFormTarget::StringGridTargetEditCancelled(ElementGrid grid, const QModelIndex& index) {
    if (model_.Tables().Cell(grid, index.column(), index.row()) == element_edit_start_text_) return;
    model_.CellTextChanged(grid, index.column(), index.row(), element_edit_start_text_);
}

// --- thickness grid ------------------------------------------------------------

void TFormTarget::ConnectThicknessGrid() {
    TargetGridView* view = controls_.StringGridThick;
    view->SetMousePressHandler([this](const QMouseEvent&, const QModelIndex& index) {
        return StringGridThickMouseDown(index);
    });
    view->SetKeyPressHandler(
        [this](const QKeyEvent& event) { return StringGridThickKeyDown(event); });
    view->SetKeyReleaseHandler(
        [this](const QKeyEvent& event) { return StringGridThickKeyUp(event); });
    view->SetCellEditHandlers({
        .begin =
            [this](const QModelIndex& index) {
                thickness_edit_start_ = model_.Tables().Thickness(index.row());
                model_.MarkModified();
            },
        .changed =
            [this](const QModelIndex& index, const QString& text) {
                StringGridThickEdited(index, text);
                return text;
            },
        .commit = [this](const QModelIndex& index, const QString& text,
                         bool by_enter) { StringGridThickCommitted(index, text, by_enter); },
        .cancel = [this](const QModelIndex& index) { StringGridThickCancelled(index); },
    });
    connect(view, &QAbstractItemView::clicked, this, [this] { model_.MarkModified(); });
}

// Typing in a cell: the layer follows at once (the grid's key-up).
void TFormTarget::StringGridThickEdited(const QModelIndex& index, const QString& text) {
    const auto column = static_cast<ThicknessColumn>(index.column());
    model_.SetThicknessText(column, index.row(), ToStd(text));
    model_.ThicknessKeyReleased(column, index.row());
}

void TFormTarget::StringGridThickCommitted(const QModelIndex& index, const QString& text,
                                           bool by_enter) {
    const auto column = static_cast<ThicknessColumn>(index.column());
    model_.SetThicknessText(column, index.row(), ToStd(text));
    if (column == ThicknessColumn::Density) {
        TellRangeProblem(DensityRangeProblem(index.row(), ToStd(text)));
    }
    if (by_enter && model_.ThicknessEnter(column, index.row())) {
        MoveToNextRow(controls_.StringGridThick, index.column(), index.row());
    }
}

void TFormTarget::StringGridThickCancelled(const QModelIndex& index) {
    const int row = index.row();
    if (model_.Tables().Thickness(row) == thickness_edit_start_) return;
    // The density first: typing it fixes the flag, which then returns too.
    model_.SetThicknessText(ThicknessColumn::Thickness, row, thickness_edit_start_.thickness_A);
    model_.SetThicknessText(ThicknessColumn::Density, row, thickness_edit_start_.density_g_cm3);
    model_.SetThicknessText(ThicknessColumn::DensityFlag, row, thickness_edit_start_.density_flag);
    model_.CalcLayerSlabs(row);
}

bool TFormTarget::StringGridThickKeyDown(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete) {
        // Clears the cell without an editor: a thickness is emptied; a
        // density typed goes, and the layer's density follows the tables
        // again.
        const QModelIndex index = controls_.StringGridThick->currentIndex();
        if (!index.isValid() || !model_.Tables().IsLayerRow(index.row())) return true;
        const auto column = static_cast<ThicknessColumn>(index.column());
        if (column == ThicknessColumn::Thickness) {
            model_.SetThicknessText(column, index.row(), std::string());
            model_.ThicknessKeyReleased(column, index.row());
        } else if (column == ThicknessColumn::Density &&
                   model_.Tables().Thickness(index.row()).density_flag == kFixedDensityFlag) {
            model_.CycleDensityFlag(index.row());
        }
        return true;
    }
    if (!IsEnterKey(event)) return false;
    const QModelIndex index = controls_.StringGridThick->currentIndex();
    if (!index.isValid()) return true;
    if (model_.ThicknessEnter(static_cast<ThicknessColumn>(index.column()), index.row())) {
        MoveToNextRow(controls_.StringGridThick, index.column(), index.row());
    }
    return true;
}

bool TFormTarget::StringGridThickKeyUp(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return false;
    const QModelIndex index = controls_.StringGridThick->currentIndex();
    if (index.isValid()) {
        model_.ThicknessKeyReleased(static_cast<ThicknessColumn>(index.column()), index.row());
    }
    return false;
}

// A click on the density flag changes it; the grid still selects the cell.
bool TFormTarget::StringGridThickMouseDown(const QModelIndex& index) {
    if (index.isValid() &&
        static_cast<ThicknessColumn>(index.column()) == ThicknessColumn::DensityFlag) {
        model_.CycleDensityFlag(index.row());
    }
    return false;
}

void TFormTarget::MoveToNextRow(TargetGridView* view, int column, int row) {
    // After the editor has closed, which moves nothing itself.
    QTimer::singleShot(0, view, [view, column, row] {
        const QModelIndex next = view->model()->index(row + 1, column);
        if (next.isValid()) view->setCurrentIndex(next);
    });
}

// --- diffusion and slab grids ------------------------------------------------------

void TFormTarget::ConnectDiffusionGrid() {
    TargetGridView* view = controls_.StringGridDiffu;
    view->SetKeyPressHandler(
        [this](const QKeyEvent& event) { return StringGridDiffuKeyDown(event); });
    view->SetCellEditHandlers({
        .begin = [this](const QModelIndex&) { model_.MarkModified(); },
        .changed = [](const QModelIndex&, const QString& text) { return text; },
        .commit =
            [this](const QModelIndex& index, const QString& text, bool) {
                model_.SetDiffusionText(index.row(), ToStd(text));
                TellRangeProblem(DiffusionRangeProblem(index.row(), ToStd(text)));
            },
        .cancel = {},
    });
    connect(view, &QAbstractItemView::clicked, this, [this] { model_.MarkModified(); });
}

void TFormTarget::ConnectSlabGrid() {
    TargetGridView* view = controls_.SimThick;
    view->SetKeyPressHandler([this](const QKeyEvent& event) { return SimThickKeyDown(event); });
    view->SetKeyReleaseHandler([this](const QKeyEvent& event) { return SimThickKeyUp(event); });
    view->SetCellEditHandlers({
        .begin =
            [this](const QModelIndex& index) {
                slab_edit_start_ = model_.Tables().Slabs(index.row());
                model_.MarkModified();
            },
        .changed =
            [this](const QModelIndex& index, const QString& text) {
                SimThickEdited(index, text);
                return text;
            },
        .commit = [this](const QModelIndex& index, const QString& text,
                         bool) { SimThickCommitted(index, text); },
        .cancel = [this](const QModelIndex& index) { SimThickCancelled(index); },
    });
    connect(view, &QAbstractItemView::clicked, this, [this] { model_.MarkModified(); });
}

// Typing a slab thickness or count: the total follows at once.
void TFormTarget::SimThickEdited(const QModelIndex& index, const QString& text) {
    model_.SetSlabText(static_cast<SlabColumn>(index.column()), index.row(), ToStd(text));
    model_.SlabKeyReleased(index.row());
}

void TFormTarget::SimThickCommitted(const QModelIndex& index, const QString& text) {
    const int row = index.row();
    model_.SetSlabText(static_cast<SlabColumn>(index.column()), row, ToStd(text));
    model_.SlabKeyReleased(row);
    // Typed slabs make the layer's thickness in Å: shown at once, not only
    // at the next change of the layer.
    if (model_.Tables().Unit() == DepthUnit::Atoms && model_.Tables().IsLayerRow(row)) {
        model_.CalcLayerSlabs(row);
    }
}

void TFormTarget::SimThickCancelled(const QModelIndex& index) {
    const int row = index.row();
    if (model_.Tables().Slabs(row) == slab_edit_start_) return;
    model_.SetSlabText(SlabColumn::SlabThickness, row, slab_edit_start_.slab_thickness);
    model_.SetSlabText(SlabColumn::SlabCount, row, slab_edit_start_.slab_count);
    model_.SetSlabText(SlabColumn::Total, row, slab_edit_start_.total);
}

bool TFormTarget::StringGridDiffuKeyDown(const QKeyEvent& event) {
    if (!IsDeleteKey(event)) return false;
    if (const std::optional<QModelIndex> cell = CellToClear(*controls_.StringGridDiffu)) {
        model_.SetDiffusionText(cell->row(), std::string());
    }
    return true;
}

bool TFormTarget::SimThickKeyDown(const QKeyEvent& event) {
    if (!IsDeleteKey(event)) return false;
    // As a committed empty text: the total and, in atoms, the layer follow.
    if (const std::optional<QModelIndex> cell = CellToClear(*controls_.SimThick)) {
        SimThickCommitted(*cell, QString());
    }
    return true;
}

bool TFormTarget::SimThickKeyUp(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return false;
    const QModelIndex index = controls_.SimThick->currentIndex();
    if (index.isValid()) model_.SlabKeyReleased(index.row());
    return false;
}

// --- per-element lists -------------------------------------------------------------

void TFormTarget::ConnectList(ElementList list) {
    TargetGridView* view = controls_.List(list);
    view->SetKeyPressHandler(
        [this, list](const QKeyEvent& event) { return ListKeyDown(list, event); });
    view->SetCellEditHandlers({
        .begin = {},
        .changed = [](const QModelIndex&, const QString& text) { return text; },
        .commit = [this, list](const QModelIndex& index, const QString& text,
                               bool) { model_.SetListValue(list, index.row(), ToStd(text)); },
        .cancel = {},
    });
    connect(view, &QAbstractItemView::clicked, this, [this] { model_.MarkModified(); });
}

bool TFormTarget::ListKeyDown(ElementList list, const QKeyEvent& event) {
    if (!IsDeleteKey(event)) return false;
    if (const std::optional<QModelIndex> cell = CellToClear(*controls_.List(list))) {
        model_.SetListValue(list, cell->row(), std::string());
    }
    return true;
}

// --- scrolling -----------------------------------------------------------------------

void TFormTarget::ConnectScrolling() {
    for (TargetGridView* view : controls_.LayerGrids()) {
        QScrollBar* scroll_bar = view->verticalScrollBar();
        connect(scroll_bar, &QScrollBar::valueChanged, this, &TFormTarget::TopLeftChanged);
        // A grid laid out anew (coming into view on its tab, or grown) takes
        // the common top row.
        connect(scroll_bar, &QScrollBar::rangeChanged, this, [this, scroll_bar] {
            if (scrolling_together_) return;
            scrolling_together_ = true;
            scroll_bar->setValue(top_row_);
            scrolling_together_ = false;
        });
    }
}

// One grid scrolled: the others show the same top row, so that a layer
// stands on the same line everywhere.
void TFormTarget::TopLeftChanged(int top_row) {
    if (scrolling_together_) return;
    top_row_ = top_row;
    ScrollLayerGridsTo(top_row);
}

void TFormTarget::ScrollLayerGridsTo(int top_row) {
    // A grid that cannot scroll as far stops at its end without pulling the
    // others back.
    scrolling_together_ = true;
    for (TargetGridView* view : controls_.LayerGrids())
        view->verticalScrollBar()->setValue(top_row);
    scrolling_together_ = false;
}

}  // namespace korvane
