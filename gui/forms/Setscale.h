#pragma once

#include <QDialog>

#include "gui/results/yield_scale.h"

class QLineEdit;

// The scale marker dialog: magnifies the yields at and below an energy so
// that the small low-energy part of a spectrum can be seen beside the rest.
namespace korvane {

class RadioGroup;
class SettingsDocument;
class SettingsSections;
class SettingsTextWriter;

class TScaleForm : public QDialog {
    Q_OBJECT

public:
    explicit TScaleForm(QWidget* parent = nullptr);

    bool IsOn() const;
    // The dialog's values as typed.
    ScaleSettingTexts SettingTexts() const;
    // The scale in force: the typed factor and position when the setting is
    // "On", otherwise factor 1 (nothing changes). Throws NumberFormatError
    // when the setting is "On" and a text is no number.
    YieldScale Scale() const;

    // Takes "YScale", "EngPosition" and "ScaleOnOff" from a settings file;
    // a missing key leaves its control as it is.
    void ReadSettings(const SettingsDocument& document);
    void WriteSettings(SettingsTextWriter& writer) const;
    // Writes the dialog's lines into every settings file.
    void RegisterSettings(SettingsSections& sections);

    RadioGroup& Setting() { return *Setting_; }
    QLineEdit& EditScale() { return *EditScale_; }
    QLineEdit& EngPosition() { return *EngPosition_; }

private:
    RadioGroup* Setting_;
    QLineEdit* EditScale_;
    QLineEdit* EngPosition_;
};

}  // namespace korvane
