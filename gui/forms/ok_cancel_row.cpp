#include "gui/forms/ok_cancel_row.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace korvane {

OkCancelRow MakeOkCancelRow(QDialog& dialog, const QString& ok_caption,
                            const QString& ok_object_name) {
    OkCancelRow row;
    row.ok = new QPushButton(ok_caption, &dialog);
    row.ok->setObjectName(ok_object_name);
    row.ok->setDefault(true);
    row.cancel = new QPushButton("Cancel", &dialog);
    row.cancel->setObjectName("CancelBtn");
    QObject::connect(row.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    return row;
}

}  // namespace korvane
