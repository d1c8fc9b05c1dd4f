#pragma once

#include <QDialog>

class QLineEdit;

// The scale marker dialog: magnifies the yields at and below an energy so
// that the small low-energy part of a spectrum can be seen beside the rest.
namespace korvane {

class RadioGroup;

struct ScaleMarker {
    double factor = 1.0;               // yield multiplier below the position
    double energy_position_kev = 0.0;  // keV
};

class TScaleForm : public QDialog {
    Q_OBJECT

public:
    explicit TScaleForm(QWidget* parent = nullptr);

    bool IsOn() const;
    // The factor and position in force; when the setting is "Off" the factor
    // is 1 and the position the beam energy, so nothing changes. Throws
    // NumberFormatError when the setting is "On" and a text is no number.
    ScaleMarker Marker(double beam_energy_kev) const;

    RadioGroup& Setting() { return *Setting_; }
    QLineEdit& EditScale() { return *EditScale_; }
    QLineEdit& EngPosition() { return *EngPosition_; }

private:
    RadioGroup* Setting_;
    QLineEdit* EditScale_;
    QLineEdit* EngPosition_;
};

}  // namespace korvane
