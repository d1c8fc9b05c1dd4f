#pragma once

#include <QDialog>
#include <filesystem>

#include "gui/model/settings_sections.h"
#include "gui/results/exp_data_settings.h"

class QLineEdit;

// The experimental-data settings ("Setting", Tools menu "Setting Exp. Data"):
// how many header lines a measured spectrum has, and whether the dose written
// in one of them is used, and where.
namespace korvane {

class RadioGroup;

class TSetExpDataDlg : public QDialog {
    Q_OBJECT

public:
    explicit TSetExpDataDlg(QWidget* parent = nullptr);

    // Creation: the keys HeadSkips, DoseSwitch, DoseLine and DoseCol of the
    // default settings file ("Korvane.mei" in the program folder), when it
    // exists. The placement line "SetExpDataDlg" is the placement keeper's.
    void FormCreate(const std::filesystem::path& program_folder);

    // Every settings file written carries the dialog's keys.
    void RegisterSettings(SettingsSections& sections);

    // The values as typed, and the header count a detection found.
    ExpDataSettingsTexts Texts() const;
    void ApplyTexts(const ExpDataSettingsTexts& texts);
    void SetHeadSkips(int header_lines);

    QLineEdit& HeadSkip() { return *HeadSkip_; }
    RadioGroup& DoseOnOff() { return *DoseOnOff_; }
    QLineEdit& DoseLine() { return *DoseLine_; }
    QLineEdit& DoseCol() { return *DoseCol_; }

private:
    QLineEdit* HeadSkip_;
    RadioGroup* DoseOnOff_;
    QLineEdit* DoseLine_;
    QLineEdit* DoseCol_;
};

}  // namespace korvane
