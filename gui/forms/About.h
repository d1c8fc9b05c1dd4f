#pragma once

#include <QDialog>

// The About box: the program's icon, name and version, and "OK".
namespace korvane {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// The version the program was built as ("0.1.0").
QString ProgramVersion();

}  // namespace korvane
