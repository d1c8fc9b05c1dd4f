#include "gui/forms/Ndose.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/forms/dialogs.h"
#include "gui/forms/ok_cancel_row.h"
#include "gui/results/exp_merge.h"

namespace korvane {

TNDose::TNDose(Dialogs& dialogs, std::function<void(const QString&)> set_main_dose, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), set_main_dose_(std::move(set_main_dose)) {
    setObjectName("NDose");
    setWindowTitle("Normalization of dose");
    setModal(true);

    NormDose_ = new QLineEdit("10", this);
    NormDose_->setObjectName("NormDose");
    auto* dose_row = new QHBoxLayout;
    dose_row->addWidget(new QLabel("Do you want to normalize doses to", this));
    dose_row->addWidget(NormDose_);
    dose_row->addWidget(new QLabel("and", this));

    const OkCancelRow row = MakeOkCancelRow(*this, "OK", "OKBtn");
    connect(row.ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    QHBoxLayout* buttons = row.layout;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dose_row);
    layout->addWidget(new QLabel("to set the dose in Main Window ?", this));
    layout->addLayout(buttons);
}

std::optional<double> TNDose::Ask(const QString& preset_dose) {
    NormDose_->setText(preset_dose);
    confirmed_dose_.reset();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return confirmed_dose_;
}

void TNDose::OKBtnClick() {
    const std::optional<double> dose = NormalisationDose(NormDose_->text().toStdString());
    if (!dose) {
        dialogs_.Inform(
            this, QString::fromUtf8(kNormalisationDoseMessage.data(),
                                    static_cast<qsizetype>(kNormalisationDoseMessage.size())));
        return;
    }
    confirmed_dose_ = dose;
    if (set_main_dose_) set_main_dose_(NormDose_->text());
    accept();
}

}  // namespace korvane
