#include "gui/forms/Simmessage.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSplitter>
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

}  // namespace korvane
