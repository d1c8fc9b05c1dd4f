#include "gui/forms/radio_group.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace korvane {

RadioGroup::RadioGroup(const QString& object_name, const QString& caption, const QStringList& items,
                       Direction direction, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(object_name);
    QBoxLayout* layout = direction == Direction::Vertical
                             ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                             : static_cast<QBoxLayout*>(new QHBoxLayout(this));
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        button->setObjectName(object_name + "_" + QString::number(index));
        buttons_->addButton(button, index);
        layout->addWidget(button);
    }
    layout->addStretch();
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) emit ItemChosen(index);
    });
}

int RadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    QAbstractButton* button = buttons_->button(index);
    if (!button || button->isChecked()) return;
    const QSignalBlocker blocker(buttons_);
    button->setChecked(true);
}

QRadioButton* RadioGroup::Item(int index) const {
    return static_cast<QRadioButton*>(buttons_->button(index));
}

int RadioGroup::ItemCount() const {
    return static_cast<int>(buttons_->buttons().size());
}

}  // namespace korvane
