#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

class QKeyEvent;
class QMouseEvent;

// The grids of the target window: table views whose cell edits, mouse
// clicks and keys are handed to the window's handlers.
namespace korvane {

// What a grid does when one of its cells is edited.
struct CellEditHandlers {
    // Editing of the cell begins.
    std::function<void(const QModelIndex&)> begin;
    // The editor's text changed; returns the text the editor shows from now
    // on (the handler may refuse a change).
    std::function<QString(const QModelIndex&, const QString&)> changed;
    // The edit is committed (Enter, Tab or leaving the cell); `by_enter` when
    // the Enter key did it.
    std::function<void(const QModelIndex&, const QString&, bool by_enter)> commit;
    // The edit is abandoned (Escape).
    std::function<void(const QModelIndex&)> cancel;
};

// One-line editors whose every change, commit and abandonment reaches the
// handlers; the item model itself is never written by the delegate.
class CellEditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CellEditDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void SetHandlers(CellEditHandlers handlers) { handlers_ = std::move(handlers); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The editor gets the cell's text once, when it opens: afterwards the
    // typing is the cell's text, and a redraw of the grid must not reset it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor that is open, if any.
    QLineEdit* OpenEditor() const { return open_editor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CellEditHandlers handlers_;
    mutable QPointer<QLineEdit> open_editor_;
};

class TargetGridView : public QTableView {
    Q_OBJECT

public:
    // True when the handler dealt with the event: the grid then does
    // nothing more with it.
    using MouseHandler = std::function<bool(const QMouseEvent&, const QModelIndex&)>;
    using KeyHandler = std::function<bool(const QKeyEvent&)>;

    TargetGridView(const QString& object_name, QWidget* parent = nullptr);

    void SetCellEditHandlers(CellEditHandlers handlers);
    void SetMousePressHandler(MouseHandler handler) { mouse_press_ = std::move(handler); }
    void SetKeyPressHandler(KeyHandler handler) { key_press_ = std::move(handler); }
    void SetKeyReleaseHandler(KeyHandler handler) { key_release_ = std::move(handler); }

    // Column widths in pixels: the first columns as given, every further one
    // `other_px`. Applied again whenever the grid is rebuilt.
    void SetColumnWidths(std::vector<int> widths_px, int other_px);

    // The cell editor that is open, if any.
    QLineEdit* OpenEditor() const { return delegate_->OpenEditor(); }
    // Commits and closes the open editor.
    void FinishEditing();

    // The same look for every grid of a layer table, so that a layer stands
    // on the same line in all of them.
    static constexpr int kRowHeight_px = 22;
    static constexpr int kHeaderHeight_px = 36;

protected:
    // The second press of a double click is a press too.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ApplyColumnWidths();

    CellEditDelegate* delegate_;
    MouseHandler mouse_press_;
    KeyHandler key_press_;
    KeyHandler key_release_;
    std::vector<int> column_widths_px_;
    int other_column_width_px_ = 0;
};

}  // namespace korvane
