#include "gui/forms/edit_history.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUndoCommand>
#include <optional>
#include <string>
#include <utility>

namespace korvane {
namespace {

// The QUndoCommand id of steps that may merge (same merge key).
constexpr int kTypingStepId = 1;

}  // namespace

// One step: the state before and after it. Pushing it does nothing (the
// state is there already); undo and redo put a state back.
class EditHistory::StateStep : public QUndoCommand {
public:
    StateStep(EditHistory& history, EditState before, EditState after,
              std::optional<std::string> merge_key)
        : history_(history),
          before_(std::move(before)),
          after_(std::move(after)),
          merge_key_(std::move(merge_key)) {
        setText("Edit");
    }

    int id() const override { return merge_key_ ? kTypingStepId : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const StateStep*>(other);
        if (next->merge_key_ != merge_key_) return false;
        after_ = next->after_;
        return true;
    }
    void undo() override { history_.Apply(before_); }
    void redo() override {
        if (first_redo_) {
            first_redo_ = false;
            return;
        }
        history_.Apply(after_);
    }

private:
    EditHistory& history_;
    EditState before_;
    EditState after_;
    std::optional<std::string> merge_key_;
    bool first_redo_ = true;
};

EditHistory::EditHistory(MainWindowModel& main, TargetModel& target, std::function<void()> restored,
                         QObject* parent)
    : QObject(parent), main_(main), target_(target), restored_(std::move(restored)) {
    recorded_ = Current();
    main_.Changes().SetEditListener([this] {
        if (applying_ || record_pending_) return;
        // Once the event that made the edit is handled, so that what follows
        // from it (slabs computed again) is part of the same step.
        record_pending_ = true;
        QTimer::singleShot(0, this, [this] { Record(); });
    });
}

EditHistory::~EditHistory() {
    main_.Changes().SetEditListener({});
}

EditState EditHistory::Current() const {
    return EditState{main_.Parameters(), target_.Tables()};
}

void EditHistory::Record() {
    record_pending_ = false;
    if (applying_) return;
    EditState now = Current();
    if (now == recorded_) return;
    std::optional<std::string> key = EditMergeKey(recorded_, now);
    EditState before = std::exchange(recorded_, now);
    stack_.push(new StateStep(*this, std::move(before), std::move(now), std::move(key)));
}

void EditHistory::Forget() {
    stack_.clear();
    recorded_ = Current();
}

void EditHistory::ApplyAsStep(const EditState& state) {
    Record();
    if (state == recorded_) return;
    EditState before = recorded_;
    Apply(state);
    stack_.push(new StateStep(*this, std::move(before), recorded_, std::nullopt));
}

void EditHistory::Apply(const EditState& state) {
    applying_ = true;
    main_.Restore(state.main);
    target_.RestoreTables(state.target);
    recorded_ = Current();
    applying_ = false;
    if (restored_) restored_();
}

void AddUndoRedoMenu(QMainWindow& window, QUndoStack& stack) {
    QMenu* menu = window.menuBar()->addMenu("Edit");
    menu->setObjectName("Edit1");
    QAction* undo = stack.createUndoAction(menu, "Undo");
    undo->setObjectName("Undo1");
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = stack.createRedoAction(menu, "Redo");
    redo->setObjectName("Redo1");
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    menu->addAction(undo);
    menu->addAction(redo);
}

}  // namespace korvane
