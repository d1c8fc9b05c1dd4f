#include "gui/forms/Setscale.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/forms/radio_group.h"
#include "gui/model/number_text.h"

namespace korvane {

namespace {

constexpr int kSettingOn = 0;
constexpr int kSettingOff = 1;

}  // namespace

TScaleForm::TScaleForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ScaleForm");
    setWindowTitle("ScaleForm");

    Setting_ = new RadioGroup("Setting", "Setting", {"On", "Off"},
                              RadioGroup::Direction::Horizontal, this);
    Setting_->SetItemIndex(kSettingOff);

    EditScale_ = new QLineEdit("10", this);
    EditScale_->setObjectName("EditScale");
    EngPosition_ = new QLineEdit("85.0", this);
    EngPosition_->setObjectName("EngPosition");

    auto* position_row = new QHBoxLayout;
    position_row->addWidget(EngPosition_);
    position_row->addWidget(new QLabel("keV", this));

    auto* fields = new QFormLayout;
    fields->addRow("Scale", EditScale_);
    fields->addRow("Energy Position", position_row);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("OkBtn");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Setting_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

bool TScaleForm::IsOn() const {
    return Setting_->ItemIndex() == kSettingOn;
}

ScaleMarker TScaleForm::Marker(double beam_energy_kev) const {
    if (!IsOn()) return {1.0, beam_energy_kev};
    return {ParseReal(EditScale_->text().toStdString()),
            ParseReal(EngPosition_->text().toStdString())};
}

}  // namespace korvane
