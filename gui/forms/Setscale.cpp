#include "gui/forms/Setscale.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/forms/ok_cancel_row.h"
#include "gui/forms/radio_group.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/settings_text_writer.h"

namespace korvane {

namespace {

constexpr int kSettingOn = 0;
constexpr int kSettingOff = 1;
// Keys of the results window's lines are padded to this width.
constexpr std::size_t kScaleKeyWidth = 18;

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

    const OkCancelRow row = MakeOkCancelRow(*this, "Ok", "OkBtn");
    connect(row.ok, &QPushButton::clicked, this, &QDialog::accept);
    QHBoxLayout* buttons = row.layout;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Setting_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

bool TScaleForm::IsOn() const {
    return Setting_->ItemIndex() == kSettingOn;
}

ScaleSettingTexts TScaleForm::SettingTexts() const {
    return {.on = IsOn(),
            .factor = EditScale_->text().toStdString(),
            .position = EngPosition_->text().toStdString()};
}

YieldScale TScaleForm::Scale() const {
    return YieldScaleFrom(SettingTexts());
}

void TScaleForm::ReadSettings(const SettingsDocument& document) {
    if (const SettingsLine* line = document.Last("YScale"))
        EditScale_->setText(QString::fromStdString(line->Text(1)));
    if (const SettingsLine* line = document.Last("EngPosition"))
        EngPosition_->setText(QString::fromStdString(line->Text(1)));
    if (const SettingsLine* line = document.Last("ScaleOnOff")) {
        const std::int64_t item = line->Integer(1);
        // Only the two items exist; another number leaves the choice.
        if (item == kSettingOn || item == kSettingOff)
            Setting_->SetItemIndex(static_cast<int>(item));
    }
}

void TScaleForm::WriteSettings(SettingsTextWriter& writer) const {
    writer.Line("YScale", kScaleKeyWidth, {EditScale_->text().toStdString()});
    writer.Line("EngPosition", kScaleKeyWidth, {EngPosition_->text().toStdString()});
    writer.Line("ScaleOnOff", kScaleKeyWidth, {FormatInteger(Setting_->ItemIndex())});
}

void TScaleForm::RegisterSettings(SettingsSections& sections) {
    sections.AddWriter(SettingsSlot::ScaleDialog,
                       [this](SettingsTextWriter& writer) { WriteSettings(writer); });
}

}  // namespace korvane
