#include "gui/forms/About.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/forms/program_icon.h"

namespace korvane {
namespace {

constexpr int kIconSize_px = 64;

}  // namespace

QString ProgramVersion() {
    return QStringLiteral(KORVANE_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    icon->setPixmap(ProgramIconPixmap(kIconSize_px));

    auto* name = new QLabel("Korvane", this);
    name->setObjectName("ProductName");
    QFont name_font = name->font();
    name_font.setBold(true);
    name_font.setPointSizeF(name_font.pointSizeF() * 1.5);
    name->setFont(name_font);

    auto* version = new QLabel("Version " + ProgramVersion(), this);
    version->setObjectName("Version");
    auto* comments = new QLabel("MEIS & RBS simulation", this);
    comments->setObjectName("Comments");

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(comments);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace korvane
