#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The right-aligned OK / Cancel button row of the small settings dialogs.
// OK is the default button; Cancel rejects the dialog. What OK does is the
// caller's: connect `ok`.
namespace korvane {

struct OkCancelRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

OkCancelRow MakeOkCancelRow(QDialog& dialog, const QString& ok_caption,
                            const QString& ok_object_name);

}  // namespace korvane
