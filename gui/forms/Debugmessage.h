#pragma once

#include <QWidget>

class QPlainTextEdit;

// A window with one memo that collects progress marks and file paths while
// the program works, for whoever looks into what it did.
namespace korvane {

class TDebugMessageForm : public QWidget {
    Q_OBJECT

public:
    explicit TDebugMessageForm(QWidget* parent = nullptr);

    // Adds one line at the end of the memo.
    void Append(const QString& line);

    QString Text() const;

private:
    QPlainTextEdit* Memo1;
};

}  // namespace korvane
