#pragma once

#include <QDialog>
#include <optional>

#include "gui/model/periodic_table.h"

class QAbstractButton;

// The periodic table picker: a modal dialog with one button per element; a
// click on an element closes it with that element as the result, "Cancel"
// closes it and keeps the previous result.
namespace korvane {

class TPeriodicTable : public QDialog {
    Q_OBJECT

public:
    explicit TPeriodicTable(QWidget* parent = nullptr);

    // Shows the dialog modally; the picked element, or nothing after Cancel.
    std::optional<PeriodicPick> Pick();

    // The result of the last element click, kept across openings.
    const std::optional<PeriodicPick>& LastPick() const { return picker_.LastPick(); }

    // The button of element z (1 to 118), named "Button001" ... "Button118".
    QAbstractButton* ElementButton(int z) const;

private:
    // One handler for every element button: store the pick, close with OK.
    void ElementButtonClick(int z);
    void CancelClick();

    PeriodicTablePicker picker_;
};

}  // namespace korvane
