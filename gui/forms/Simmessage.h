#pragma once

#include <QWidget>

class QPlainTextEdit;
class QSplitter;

// The engine's messages: its standard output above, its standard error below
// in the "Error Messages" panel. While the engine computes, its output grows
// in the upper memo as the engine writes it.
namespace korvane {

class TFormSimMsg : public QWidget {
    Q_OBJECT

public:
    explicit TFormSimMsg(QWidget* parent = nullptr);

    QPlainTextEdit& SimStdout() { return *SimStdout_; }
    QPlainTextEdit& SimStderr() { return *SimStderr_; }

    // Both memos emptied, at the start of a run.
    void ClearMessages();

    // Adds text at the end of the output memo as it stands (line ends
    // included), without starting a new line of its own. A view that showed
    // the end keeps showing it.
    void AppendOutput(const QString& text);

    // A note of the program (not of the engine) in the output or the error
    // memo: it begins on a line of its own.
    void AddOutputNote(const QString& note);
    void AddErrorNote(const QString& note);

    // After a run: the whole output and error texts replace what the memos
    // hold; the output memo shows its first line, ready to be scrolled.
    void ShowMessages(const QString& output, const QString& errors);

    // Scrolls the output memo down by one line.
    void ScrollOutputOneLine();

private:
    QPlainTextEdit* SimStdout_;
    QSplitter* Splitter1;
    QPlainTextEdit* SimStderr_;
};

}  // namespace korvane
