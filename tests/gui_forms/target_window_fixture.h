#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <string>

#include "gui/app/application.h"
#include "gui/forms/Perio.h"
#include "gui/forms/Target.h"
#include "gui/forms/target_grid_view.h"
#include "tests/gui_forms/program_fixture.h"

namespace korvane::testing {

inline TargetGridView* Grid(const QObject& window, const char* name) {
    return Find<TargetGridView>(window, name);
}

inline QString CellText(const TargetGridView* grid, int column, int row) {
    return grid->model()->index(row, column).data().toString();
}

// The texts of one row of a grid, from column `first` on.
inline QStringList RowTexts(const TargetGridView* grid, int row, int first = 0) {
    QStringList texts;
    for (int column = first; column < grid->model()->columnCount(); ++column) {
        texts << CellText(grid, column, row);
    }
    return texts;
}

inline void ClickCell(TargetGridView* grid, int column, int row,
                      Qt::MouseButton button = Qt::LeftButton) {
    const QModelIndex index = grid->model()->index(row, column);
    QVERIFY2(index.isValid(), "no such cell");
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(index).center());
}

// The periodic table that the next click shows modally is answered with
// element z, or cancelled for z = 0.
inline void AnswerPeriodicTable(KorvaneApplication& korvane, int z) {
    TPeriodicTable* table = &korvane.PeriodicTable();
    QTimer::singleShot(0, table, [table, z] {
        QVERIFY2(table->isVisible(), "the periodic table is not shown");
        if (z == 0) {
            Click(Find<QAbstractButton>(*table, "Cancel"));
        } else {
            Click(table->ElementButton(z));
        }
    });
}

// Picks element z for an empty element cell through the periodic table.
inline void PickInto(KorvaneApplication& korvane, TargetGridView* grid, int column, int row,
                     int z) {
    AnswerPeriodicTable(korvane, z);
    ClickCell(grid, column, row);
}

// Opens the editor of a cell as a double click would.
inline QLineEdit* OpenEditor(TargetGridView* grid, int column, int row) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    return grid->OpenEditor();
}

// Types into an open editor key by key, after the keys given first.
inline void TypeKeys(QLineEdit* editor, std::initializer_list<Qt::Key> keys, const QString& text) {
    for (Qt::Key key : keys) QTest::keyClick(editor, key);
    QTest::keyClicks(editor, text);
}

// Commits an open editor with Enter; the grid takes the text once the event
// queue comes to it.
inline void PressEnter(QLineEdit* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Abandons the edit.
inline void PressEscape(QLineEdit* editor) {
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

// Replaces the text of a cell of a grid that takes any text (not an element
// grid, whose symbol cannot be typed over) and commits it with Enter.
inline void EditCell(TargetGridView* grid, int column, int row, const QString& text) {
    QLineEdit* editor = OpenEditor(grid, column, row);
    QVERIFY2(editor, "the cell cannot be edited");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    PressEnter(editor);
}

}  // namespace korvane::testing
