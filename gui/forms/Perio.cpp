#include "gui/forms/Perio.h"

#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace korvane {
namespace {

// The dialog's client area ends this far beyond the last button.
constexpr int kMargin_px = 7;
// Three-letter captions must fit a 24-pixel button.
constexpr int kCaptionPixelSize = 10;

QString ButtonName(int z) {
    return QString("Button%1").arg(z, 3, 10, QChar('0'));
}

}  // namespace

TPeriodicTable::TPeriodicTable(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("PeriodicTable");
    setWindowTitle("Periodic Table");
    setAttribute(Qt::WA_QuitOnClose, false);

    QFont caption_font = font();
    caption_font.setPixelSize(kCaptionPixelSize);
    int right_px = 0;
    for (const PeriodicButton& element : PeriodicButtons()) {
        auto* button = new QToolButton(this);
        button->setObjectName(ButtonName(element.atomic_number));
        button->setText(QString::fromUtf8(element.caption.data(),
                                          static_cast<qsizetype>(element.caption.size())));
        button->setFont(caption_font);
        button->setGeometry(element.top_left.x, element.top_left.y, kPeriodicButtonSize_px,
                            kPeriodicButtonSize_px);
        button->setFocusPolicy(Qt::TabFocus);
        const int z = element.atomic_number;
        connect(button, &QToolButton::clicked, this, [this, z] { ElementButtonClick(z); });
        right_px = std::max(right_px, element.top_left.x + kPeriodicButtonSize_px);
    }

    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Cancel");
    const PixelPoint cancel_position = CancelButtonPosition();
    cancel->setGeometry(cancel_position.x, cancel_position.y, kCancelButtonWidth_px,
                        kCancelButtonHeight_px);
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });

    setFixedSize(right_px + kMargin_px, cancel_position.y + kCancelButtonHeight_px + kMargin_px);
}

std::optional<PeriodicPick> TPeriodicTable::Pick() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    return picker_.LastPick();
}

QAbstractButton* TPeriodicTable::ElementButton(int z) const {
    return findChild<QAbstractButton*>(ButtonName(z));
}

void TPeriodicTable::ElementButtonClick(int z) {
    if (picker_.ClickElement(z)) accept();
}

void TPeriodicTable::CancelClick() {
    picker_.ClickCancel();
    reject();
}

}  // namespace korvane
