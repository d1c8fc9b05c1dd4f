#include "gui/forms/Simmessage.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace korvane {

namespace {

QPlainTextEdit* NewMemo(const QString& object_name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(object_name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

void AppendAtEnd(QPlainTextEdit& memo, const QString& text) {
    if (text.isEmpty()) return;
    QScrollBar* scroll = memo.verticalScrollBar();
    const bool showing_end = scroll->value() == scroll->maximum();
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    if (showing_end) scroll->setValue(scroll->maximum());
}

// The memo's text ends with a line end (or is empty) when its last line is.
void AppendOnOwnLine(QPlainTextEdit& memo, const QString& text) {
    const bool open_line = !memo.document()->lastBlock().text().isEmpty();
    AppendAtEnd(memo, open_line ? "\n" + text : text);
}

}  // namespace

TFormSimMsg::TFormSimMsg(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("FormSimMsg");
    setWindowTitle("SimMessages");

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");

    SimStdout_ = NewMemo("SimStdout", Splitter1);
    // The engine writes fixed-column tables: a fixed-pitch terminal font.
    QFont terminal("Terminal");
    terminal.setStyleHint(QFont::TypeWriter);
    terminal.setFixedPitch(true);
    SimStdout_->setFont(terminal);

    auto* error_panel = new QGroupBox("Error Messages", Splitter1);
    error_panel->setObjectName("ErrorPanel");
    auto* error_layout = new QVBoxLayout(error_panel);
    SimStderr_ = NewMemo("SimStderr", error_panel);
    error_layout->addWidget(SimStderr_);

    Splitter1->addWidget(SimStdout_);
    Splitter1->addWidget(error_panel);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    resize(600, 450);
}

void TFormSimMsg::ClearMessages() {
    SimStdout_->clear();
    SimStderr_->clear();
}

void TFormSimMsg::AppendOutput(const QString& text) {
    AppendAtEnd(*SimStdout_, text);
}

void TFormSimMsg::AddOutputNote(const QString& note) {
    AppendOnOwnLine(*SimStdout_, note);
}

void TFormSimMsg::AddErrorNote(const QString& note) {
    AppendOnOwnLine(*SimStderr_, note);
}

void TFormSimMsg::ShowMessages(const QString& output, const QString& errors) {
    SimStdout_->setPlainText(output);
    SimStderr_->setPlainText(errors);
    SimStdout_->verticalScrollBar()->setValue(0);
}

void TFormSimMsg::ScrollOutputOneLine() {
    QScrollBar* scroll = SimStdout_->verticalScrollBar();
    scroll->setValue(scroll->value() + 1);
}

}  // namespace korvane
