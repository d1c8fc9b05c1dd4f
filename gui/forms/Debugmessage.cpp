#include "gui/forms/Debugmessage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korvane {
namespace {

constexpr int kDesignWidth_px = 400;
constexpr int kDesignHeight_px = 300;

}  // namespace

TDebugMessageForm::TDebugMessageForm(QWidget* parent)
    : QWidget(parent, Qt::Window), Memo1(new QPlainTextEdit(this)) {
    setObjectName("DebugMessageForm");
    setWindowTitle("DebugMessage");
    setAttribute(Qt::WA_QuitOnClose, false);
    Memo1->setObjectName("Memo1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(kDesignWidth_px, kDesignHeight_px);
}

void TDebugMessageForm::Append(const QString& line) {
    Memo1->appendPlainText(line);
}

QString TDebugMessageForm::Text() const {
    return Memo1->toPlainText();
}

}  // namespace korvane
