#pragma once

#include <QMainWindow>
#include <QObject>
#include <QUndoStack>
#include <functional>

#include "gui/model/edit_steps.h"
#include "gui/model/main_window_model.h"
#include "gui/model/target_model.h"

// Undo and redo of the user's edits in the main and target windows, on Qt's
// undo stack. Every edit marks the unsaved-changes state; once the event
// that made it is handled, the parameters and target tables are compared
// with the state last recorded, and a difference becomes a step (typing
// into one field or cell adds to the same step). Undo and redo put a whole
// recorded state back.
namespace korvane {

class EditHistory : public QObject {
    Q_OBJECT

public:
    // `restored`: called after undo or redo has put a state back (the main
    // window shows its parameters again).
    EditHistory(MainWindowModel& main, TargetModel& target, std::function<void()> restored,
                QObject* parent = nullptr);
    ~EditHistory() override;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    QUndoStack& Stack() { return stack_; }

    // Compares the windows' state with the last one recorded and records a
    // step when it differs. Called by itself after every edit.
    void Record();
    // Another settings file was loaded: its state is where the history
    // starts.
    void Forget();
    // Puts a whole state in place (a fit's values accepted) as one step of
    // its own, never merged with typing; edits not yet recorded become a
    // step before it. The change is marked as unsaved.
    void ApplyAsStep(const EditState& state);

private:
    class StateStep;
    EditState Current() const;
    void Apply(const EditState& state);

    MainWindowModel& main_;
    TargetModel& target_;
    std::function<void()> restored_;
    QUndoStack stack_;
    EditState recorded_;
    bool applying_ = false;
    bool record_pending_ = false;
};

// An "Edit" menu with Undo (Ctrl+Z) and Redo (Ctrl+Y, Ctrl+Shift+Z) of the
// stack in the window's menu bar.
void AddUndoRedoMenu(QMainWindow& window, QUndoStack& stack);

}  // namespace korvane
