#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;

// "Normalization of dose": asks for the common dose to which the parts of a
// merged spectrum are rescaled, and which then becomes the main window's
// dose.
namespace korvane {

class Dialogs;

class TNDose : public QDialog {
    Q_OBJECT

public:
    // `set_main_dose` receives the dose text when the user confirms it.
    TNDose(Dialogs& dialogs, std::function<void(const QString&)> set_main_dose,
           QWidget* parent = nullptr);

    // Shown modally with the dose preset: the common dose when closed with
    // OK, nothing with Cancel.
    std::optional<double> Ask(const QString& preset_dose);

    // OK: a number above 0 goes to the main window and closes the dialog;
    // anything else is refused with a message and the dialog stays.
    void OKBtnClick();

    QLineEdit& NormDose() { return *NormDose_; }
    // The dose last confirmed with OK.
    std::optional<double> ConfirmedDose() const { return confirmed_dose_; }

private:
    Dialogs& dialogs_;
    std::function<void(const QString&)> set_main_dose_;
    QLineEdit* NormDose_;
    std::optional<double> confirmed_dose_;
};

}  // namespace korvane
