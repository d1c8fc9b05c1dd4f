#pragma once

#include <array>

#include "gui/model/main_parameters.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The controls of the main window, laid out on its central widget. Each
// control carries its name as object name ("Eng", "Mode", "CalcSld", ...).
namespace korvane {

class GeometrySketchView;
class RadioGroup;

struct MainFormControls {
    // One line edit per parameter text, indexed by MainEdit.
    std::array<QLineEdit*, kMainEditCount> edits{};

    RadioGroup* Mode = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // incident particle
    QRadioButton* Proton = nullptr;
    QRadioButton* Helium = nullptr;

    QGroupBox* Straggling = nullptr;
    QRadioButton* Straggling1 = nullptr;  // Bohr ratio
    QRadioButton* Straggling2 = nullptr;  // Lindhard-Scharff

    QGroupBox* GroupBox2 = nullptr;  // stopping power, indexed by StoppingPowerTable
    std::array<QRadioButton*, 5> stopping_power{};

    QGroupBox* Shape = nullptr;
    QRadioButton* GaussShape = nullptr;
    QRadioButton* EMGShape = nullptr;

    RadioGroup* CrossSection = nullptr;
    RadioGroup* SldAng = nullptr;
    RadioGroup* Fraction = nullptr;
    RadioGroup* Pileup = nullptr;

    QGroupBox* EnergyLoss = nullptr;       // the engine's energy-loss choices
    QComboBox* EnergyLossSteps = nullptr;  // items in the order of korvane::EnergyLossSteps
    QCheckBox* StragglingPropagation = nullptr;

    QPushButton* CalcSld = nullptr;
    QPushButton* ButtonTerget = nullptr;
    QPushButton* UpdateExp = nullptr;
    GeometrySketchView* Image1 = nullptr;

    QLineEdit* Edit(MainEdit edit) const { return edits[static_cast<std::size_t>(edit)]; }
    QRadioButton* StoppingPower(StoppingPowerTable table) const {
        return stopping_power[static_cast<std::size_t>(table)];
    }
};

// Creates every control of the main window on `central`, with its caption,
// hint and design state; values are filled in by the window.
MainFormControls BuildMainFormControls(QWidget& central);

}  // namespace korvane
