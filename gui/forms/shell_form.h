#pragma once

#include <QWidget>

// A window of the program that does not show its content yet: it has its
// caption and its place on the screen, so that it can be created, shown,
// placed and saved like the finished windows.
namespace korvane {

class TShellForm : public QWidget {
    Q_OBJECT

public:
    TShellForm(const QString& object_name, const QString& caption, QWidget* parent = nullptr);
};

}  // namespace korvane
