#include "gui/forms/Setexpdata.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/forms/ok_cancel_row.h"
#include "gui/forms/radio_group.h"
#include "gui/model/settings_file.h"
#include "gui/model/settings_session.h"

namespace korvane {
namespace {

QLineEdit* NewEdit(const char* name, const std::string& text, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

TSetExpDataDlg::TSetExpDataDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("SetExpDataDlg");
    setWindowTitle("Setting");
    const ExpDataSettingsTexts defaults;

    HeadSkip_ = NewEdit("HeadSkip", defaults.head_skips, this);
    DoseOnOff_ = new RadioGroup("DoseOnOff", "Dose Setting", {"On", "Off"},
                                RadioGroup::Direction::Horizontal, this);
    DoseOnOff_->SetItemIndex(defaults.dose_switch);
    DoseLine_ = NewEdit("DoseLine", defaults.dose_line, this);
    DoseCol_ = NewEdit("DoseCol", defaults.dose_column, this);

    auto* head = new QFormLayout;
    head->addRow("Head skips", HeadSkip_);
    auto* dose_place = new QFormLayout;
    dose_place->addRow("Line", DoseLine_);
    dose_place->addRow("Col", DoseCol_);

    // Both leave what was typed in effect; OK hides the dialog, Cancel
    // closes it.
    const OkCancelRow row = MakeOkCancelRow(*this, "OK", "OKBtn");
    connect(row.ok, &QPushButton::clicked, this, &QDialog::accept);
    QHBoxLayout* buttons = row.layout;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(DoseOnOff_);
    layout->addLayout(dose_place);
    layout->addLayout(buttons);
}

void TSetExpDataDlg::FormCreate(const std::filesystem::path& program_folder) {
    const std::optional<SettingsDocument> defaults =
        ReadSettingsFile(program_folder / kDefaultSettingsFileName);
    if (!defaults) return;
    ExpDataSettingsTexts texts = Texts();
    ApplyExpDataSettings(*defaults, texts);
    ApplyTexts(texts);
}

void TSetExpDataDlg::RegisterSettings(SettingsSections& sections) {
    sections.AddWriter(SettingsSlot::HeadSkips,
                       [this](SettingsTextWriter& writer) { WriteHeadSkipsLine(writer, Texts()); });
    sections.AddWriter(SettingsSlot::DoseSettings, [this](SettingsTextWriter& writer) {
        WriteDoseSettingLines(writer, Texts());
    });
}

ExpDataSettingsTexts TSetExpDataDlg::Texts() const {
    return ExpDataSettingsTexts{.head_skips = HeadSkip_->text().toStdString(),
                                .dose_switch = DoseOnOff_->ItemIndex(),
                                .dose_line = DoseLine_->text().toStdString(),
                                .dose_column = DoseCol_->text().toStdString()};
}

void TSetExpDataDlg::ApplyTexts(const ExpDataSettingsTexts& texts) {
    HeadSkip_->setText(QString::fromStdString(texts.head_skips));
    DoseOnOff_->SetItemIndex(texts.dose_switch);
    DoseLine_->setText(QString::fromStdString(texts.dose_line));
    DoseCol_->setText(QString::fromStdString(texts.dose_column));
}

void TSetExpDataDlg::SetHeadSkips(int header_lines) {
    HeadSkip_->setText(QString::number(header_lines));
}

}  // namespace korvane
