#pragma once

#include <QWidget>

class QPlainTextEdit;
class QSplitter;

// The engine's messages after a run: its standard output above, its
// standard error below in the "Error Messages" panel.
namespace korvane {

class TFormSimMsg : public QWidget {
    Q_OBJECT

public:
    explicit TFormSimMsg(QWidget* parent = nullptr);

    QPlainTextEdit& SimStdout() { return *SimStdout_; }
    QPlainTextEdit& SimStderr() { return *SimStderr_; }

private:
    QPlainTextEdit* SimStdout_;
    QSplitter* Splitter1;
    QPlainTextEdit* SimStderr_;
};

}  // namespace korvane
