#pragma once

#include <functional>
#include <utility>

// Whether the parameters differ from the settings file last loaded or saved.
// Every window marks its changes here; load and save clear the mark.
namespace korvane {

class UnsavedChanges {
public:
    void MarkModified() {
        Set(true);
        if (edit_listener_) edit_listener_();
    }
    void MarkSaved() { Set(false); }
    bool IsModified() const { return modified_; }

    // Called with the new state whenever it changes (the Save button shows it).
    void SetListener(std::function<void(bool modified)> listener) {
        listener_ = std::move(listener);
    }

    // Called after every change marked (each edit, not only the first), for
    // the undo history.
    void SetEditListener(std::function<void()> listener) { edit_listener_ = std::move(listener); }

private:
    void Set(bool modified) {
        if (modified_ == modified) return;
        modified_ = modified;
        if (listener_) listener_(modified_);
    }

    bool modified_ = false;
    std::function<void(bool)> listener_;
    std::function<void()> edit_listener_;
};

}  // namespace korvane
