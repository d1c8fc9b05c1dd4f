#include "gui/forms/target_grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace korvane {
namespace {

// Set on an editor whose text was committed, so that closing it afterwards is
// not taken for abandoning the edit.
const char* const kCommittedProperty = "korvaneCommitted";
// Set while the Enter key commits an editor (the commit itself follows
// through the event queue).
const char* const kEnterProperty = "korvaneEnter";
// Set on an editor once it shows the cell's text.
const char* const kFilledProperty = "korvaneFilled";

bool IsEnterKey(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    open_editor_ = editor;
    if (handlers_.begin) handlers_.begin(index);
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, editor, [this, editor, cell](const QString& text) {
        if (!handlers_.changed || !cell.isValid()) return;
        const QString shown = handlers_.changed(cell, text);
        if (shown != text) editor->setText(shown);
    });
    return editor;
}

void CellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (editor->property(kFilledProperty).toBool()) return;
    editor->setProperty(kFilledProperty, true);
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                    const QModelIndex& index) const {
    auto* line_edit = qobject_cast<QLineEdit*>(editor);
    if (!line_edit || line_edit->property(kCommittedProperty).toBool()) return;
    line_edit->setProperty(kCommittedProperty, true);
    const bool by_enter = line_edit->property(kEnterProperty).toBool();
    if (handlers_.commit) handlers_.commit(index, line_edit->text(), by_enter);
}

void CellEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (!editor->property(kCommittedProperty).toBool() && index.isValid() && handlers_.cancel) {
        handlers_.cancel(index);
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool CellEditDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnterKey(*event)) watched->setProperty(kEnterProperty, true);
    return QStyledItemDelegate::eventFilter(watched, event);
}

TargetGridView::TargetGridView(const QString& object_name, QWidget* parent)
    : QTableView(parent), delegate_(new CellEditDelegate(this)) {
    setObjectName(object_name);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight_px);
    horizontalHeader()->setFixedHeight(kHeaderHeight_px);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
}

void TargetGridView::SetCellEditHandlers(CellEditHandlers handlers) {
    delegate_->SetHandlers(std::move(handlers));
}

void TargetGridView::SetColumnWidths(std::vector<int> widths_px, int other_px) {
    column_widths_px_ = std::move(widths_px);
    other_column_width_px_ = other_px;
    if (model()) {
        connect(model(), &QAbstractItemModel::modelReset, this, &TargetGridView::ApplyColumnWidths,
                Qt::UniqueConnection);
    }
    ApplyColumnWidths();
}

void TargetGridView::ApplyColumnWidths() {
    if (!model()) return;
    for (int column = 0; column < model()->columnCount(); ++column) {
        const auto at = static_cast<std::size_t>(column);
        setColumnWidth(
            column, at < column_widths_px_.size() ? column_widths_px_[at] : other_column_width_px_);
    }
}

void TargetGridView::FinishEditing() {
    QLineEdit* editor = OpenEditor();
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TargetGridView::mousePressEvent(QMouseEvent* event) {
    if (mouse_press_ && mouse_press_(*event, indexAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TargetGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (mouse_press_ && mouse_press_(*event, indexAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TargetGridView::keyPressEvent(QKeyEvent* event) {
    if (key_press_ && key_press_(*event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TargetGridView::keyReleaseEvent(QKeyEvent* event) {
    if (key_release_ && key_release_(*event)) {
        event->accept();
        return;
    }
    QTableView::keyReleaseEvent(event);
}

}  // namespace korvane
