#include "gui/forms/main_form_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/forms/geometry_sketch_view.h"
#include "gui/forms/radio_group.h"

namespace korvane {
namespace {

constexpr int kEditWidth_px = 90;
constexpr int kNoteWidth_px = 360;

struct EditName {
    MainEdit edit;
    const char* name;
};

constexpr std::array<EditName, kMainEditCount> kEditNames{{
    {MainEdit::Z1Number, "Z1_num"},
    {MainEdit::Z1Mass, "Z1_Mass"},
    {MainEdit::Energy, "Eng"},
    {MainEdit::Theta1, "EditTheta1"},
    {MainEdit::Theta2, "EditTheta2"},
    {MainEdit::ScatteringAngle, "EditSang"},
    {MainEdit::KeVPerChannel, "keVChannel"},
    {MainEdit::OffsetChannel, "OffsetChannel"},
    {MainEdit::SystemResolution, "SystemReso"},
    {MainEdit::MeisResolution, "ResoMEIS"},
    {MainEdit::BohrRatio, "BohrRatio"},
    {MainEdit::LindhardSharffRatio, "LindhardSharffRatio"},
    {MainEdit::EmgRatio, "EMGRatio"},
    {MainEdit::TotalCurrent, "TotalCurrent"},
    {MainEdit::SolidAngle, "SolidAngle"},
    {MainEdit::LengthSample2Detector, "LengthSample2Detector"},
    {MainEdit::DetectorDiameter, "DetectorDiameter"},
    {MainEdit::EditFraction, "EditFraction"},
    {MainEdit::DetecEfficiency, "DetecEfficiency"},
    {MainEdit::PileupFraction, "PileupFraction"},
    {MainEdit::Note, "Note"},
}};

struct StoppingPowerButton {
    StoppingPowerTable table;
    const char* name;
    const char* caption;
    const char* hint;
};

constexpr std::array<StoppingPowerButton, 5> kStoppingPowerButtons{{
    {StoppingPowerTable::Zig77, "Zig77", "Ziegler 1977", ""},
    {StoppingPowerTable::Zig85, "Zig85", "Ziegler 1985",
     "The Stopping and Range of Ions in Solids 1985 "},
    {StoppingPowerTable::Mrs, "MRS", "MRS", "MRS Ion Beam Handbook 1995"},
    {StoppingPowerTable::Srim2k, "SRIM2K", "SRIM2K", "SRIM 2000.39"},
    {StoppingPowerTable::Srim2011, "SRIM2011", "SRIM2011", "SRIM 2011"},
}};

QLabel* Label(const QString& text, QWidget* parent, const QString& hint = {}) {
    auto* label = new QLabel(text, parent);
    if (!hint.isEmpty()) label->setToolTip(hint);
    return label;
}

QRadioButton* Radio(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// A labelled edit on one row of a grid: label, edit, unit.
void AddEditRow(QGridLayout& grid, int row, QLabel* label, QLineEdit* edit,
                const QString& unit = {}) {
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    if (!unit.isEmpty()) grid.addWidget(Label(unit, edit->parentWidget()), row, 2);
}

}  // namespace

MainFormControls BuildMainFormControls(QWidget& central) {
    MainFormControls c;
    for (const EditName& entry : kEditNames) {
        auto* edit = new QLineEdit(&central);
        edit->setObjectName(entry.name);
        edit->setFixedWidth(kEditWidth_px);
        c.edits[static_cast<std::size_t>(entry.edit)] = edit;
    }
    auto edit = [&c](MainEdit which) { return c.Edit(which); };
    edit(MainEdit::Theta1)->setToolTip("theta1");
    edit(MainEdit::Theta2)->setToolTip("theta2");
    edit(MainEdit::OffsetChannel)
        ->setToolTip("This will be used only for the data with channel number.");
    edit(MainEdit::PileupFraction)->setToolTip("recommended values 0-10.0. it is not ratio(arb.)");
    edit(MainEdit::TotalCurrent)->setToolTip("Dose (uC)");
    edit(MainEdit::SolidAngle)->setToolTip("Solid Angle");
    edit(MainEdit::EditFraction)->setToolTip("Ion Fraction");
    edit(MainEdit::DetecEfficiency)->setToolTip("Detection Efficiency");
    edit(MainEdit::Note)->setMinimumWidth(kNoteWidth_px);
    edit(MainEdit::Note)->setMaximumWidth(QWIDGETSIZE_MAX);

    // Beam: mode, ion, energy and geometry.
    c.Mode = new RadioGroup("Mode", "Mode", {"RBS", "MEIS"}, RadioGroup::Direction::Horizontal,
                            &central);

    c.GroupBox1 = new QGroupBox("Incident Particle", &central);
    c.GroupBox1->setObjectName("GroupBox1");
    c.Proton = Radio("Proton", "H", c.GroupBox1);
    c.Helium = Radio("Helium", "He", c.GroupBox1);
    edit(MainEdit::Z1Number)->setParent(c.GroupBox1);
    edit(MainEdit::Z1Mass)->setParent(c.GroupBox1);
    auto* particle_grid = new QGridLayout(c.GroupBox1);
    particle_grid->addWidget(c.Proton, 0, 0);
    particle_grid->addWidget(c.Helium, 1, 0);
    particle_grid->addWidget(Label("Z1", c.GroupBox1), 0, 1);
    particle_grid->addWidget(edit(MainEdit::Z1Number), 0, 2);
    particle_grid->addWidget(Label("Mass", c.GroupBox1), 1, 1);
    particle_grid->addWidget(edit(MainEdit::Z1Mass), 1, 2);
    particle_grid->setColumnStretch(3, 1);

    auto* beam_grid = new QGridLayout;
    AddEditRow(*beam_grid, 0, Label("Incident Energy", &central), edit(MainEdit::Energy), "keV");
    AddEditRow(*beam_grid, 1, Label("Incident Angle", &central), edit(MainEdit::Theta1), "deg");
    AddEditRow(*beam_grid, 2, Label("Exit Angle", &central), edit(MainEdit::Theta2), "deg");
    AddEditRow(*beam_grid, 3, Label("Scattering Angle", &central), edit(MainEdit::ScatteringAngle),
               "deg");
    beam_grid->setColumnStretch(3, 1);

    c.Image1 = new GeometrySketchView(&central);
    c.Image1->setObjectName("Image1");

    auto* beam_column = new QVBoxLayout;
    beam_column->addWidget(c.Mode);
    beam_column->addWidget(c.GroupBox1);
    beam_column->addLayout(beam_grid);
    beam_column->addWidget(c.Image1, 0, Qt::AlignHCenter);
    beam_column->addStretch();

    // Detector scale and resolution, straggling, stopping power, peak shape.
    auto* detector_grid = new QGridLayout;
    AddEditRow(*detector_grid, 0, Label("keV/Channel", &central), edit(MainEdit::KeVPerChannel));
    AddEditRow(*detector_grid, 1, Label("Offset Channel", &central), edit(MainEdit::OffsetChannel));
    AddEditRow(*detector_grid, 2, Label("System Energy\nResolution", &central),
               edit(MainEdit::SystemResolution), "keV (FWHM)");
    AddEditRow(*detector_grid, 3, Label(QString::fromUtf8("\u0394E/E"), &central),
               edit(MainEdit::MeisResolution));
    detector_grid->setColumnStretch(3, 1);

    c.Straggling = new QGroupBox("Straggling", &central);
    c.Straggling->setObjectName("Straggling");
    c.Straggling1 = Radio("Straggling1", "", c.Straggling);
    c.Straggling2 = Radio("Straggling2", "Lindhard Sharff", c.Straggling);
    edit(MainEdit::BohrRatio)->setParent(c.Straggling);
    edit(MainEdit::LindhardSharffRatio)->setParent(c.Straggling);
    auto* straggling_grid = new QGridLayout(c.Straggling);
    straggling_grid->addWidget(c.Straggling1, 0, 0);
    straggling_grid->addWidget(
        Label(QString::fromUtf8("(\u03a9/\u03a9<sub>Bohr</sub>)<sup>2</sup> ="), c.Straggling), 0,
        1);
    straggling_grid->addWidget(edit(MainEdit::BohrRatio), 0, 2);
    straggling_grid->addWidget(c.Straggling2, 1, 0);
    straggling_grid->addWidget(Label("x", c.Straggling), 1, 1, Qt::AlignRight);
    straggling_grid->addWidget(edit(MainEdit::LindhardSharffRatio), 1, 2);
    straggling_grid->setColumnStretch(3, 1);

    c.GroupBox2 = new QGroupBox("Stopping Power", &central);
    c.GroupBox2->setObjectName("GroupBox2");
    auto* stopping_column = new QVBoxLayout(c.GroupBox2);
    for (const StoppingPowerButton& entry : kStoppingPowerButtons) {
        QRadioButton* button = Radio(entry.name, entry.caption, c.GroupBox2);
        if (*entry.hint) button->setToolTip(entry.hint);
        c.stopping_power[static_cast<std::size_t>(entry.table)] = button;
        stopping_column->addWidget(button);
    }

    c.Shape = new QGroupBox("Shape", &central);
    c.Shape->setObjectName("Shape");
    c.GaussShape = Radio("GaussShape", "Gaussian", c.Shape);
    c.EMGShape = Radio("EMGShape", "EMG", c.Shape);
    edit(MainEdit::EmgRatio)->setParent(c.Shape);
    auto* shape_grid = new QGridLayout(c.Shape);
    shape_grid->addWidget(c.GaussShape, 0, 0);
    shape_grid->addWidget(c.EMGShape, 1, 0);
    shape_grid->addWidget(Label("x", c.Shape), 1, 1, Qt::AlignRight);
    shape_grid->addWidget(edit(MainEdit::EmgRatio), 1, 2);
    shape_grid->setColumnStretch(3, 1);

    c.EnergyLoss = new QGroupBox("Energy Loss", &central);
    c.EnergyLoss->setObjectName("EnergyLoss");
    c.EnergyLossSteps = new QComboBox(c.EnergyLoss);
    c.EnergyLossSteps->setObjectName("EnergyLossSteps");
    // In the order of korvane::EnergyLossSteps.
    c.EnergyLossSteps->addItem("Stopping at step entrance");
    c.EnergyLossSteps->addItem("Runge-Kutta (RK4)");
    c.EnergyLossSteps->addItem("Fourth-order Taylor (TAYLOR4)");
    c.EnergyLossSteps->setToolTip(
        "How each step of the energy-loss passes turns the stopping into a loss: with the "
        "stopping at the step's entrance (fast, a few percent off deep in a thick target), by "
        "fourth-order Runge-Kutta (RK4: accurate, four stoppings a step), or by the "
        "fourth-order Taylor series about the entrance (TAYLOR4: as accurate, from one table "
        "position a step).");
    auto* steps_label = Label("Energy-loss steps", c.EnergyLoss);
    steps_label->setBuddy(c.EnergyLossSteps);
    c.StragglingPropagation = new QCheckBox("Straggling propagation", c.EnergyLoss);
    c.StragglingPropagation->setObjectName("StragglingPropagation");
    c.StragglingPropagation->setToolTip(
        "Carry the energy spread with the stopping (STRPROP): a spread grows by the ratio of "
        "the stopping at the end of a path to that at its start, so it widens while the ion "
        "slows down above the stopping maximum.");
    auto* energy_loss_column = new QVBoxLayout(c.EnergyLoss);
    auto* steps_row = new QHBoxLayout;
    steps_row->addWidget(steps_label);
    steps_row->addWidget(c.EnergyLossSteps, 1);
    energy_loss_column->addLayout(steps_row);
    energy_loss_column->addWidget(c.StragglingPropagation);

    auto* model_column = new QVBoxLayout;
    model_column->addLayout(detector_grid);
    model_column->addWidget(c.Straggling);
    model_column->addWidget(c.GroupBox2);
    model_column->addWidget(c.Shape);
    model_column->addWidget(c.EnergyLoss);
    model_column->addStretch();

    // The yield and its factors.
    auto* yield = Label(QString::fromUtf8("Yield&nbsp;&nbsp;=&nbsp;&nbsp;Q&nbsp;&middot;&nbsp;"
                                          "d\u03c3/d\u03a9&nbsp;&middot;&nbsp;\u0394\u03a9"
                                          "&nbsp;&middot;&nbsp;N&nbsp;dt&nbsp;&middot;&nbsp;F"
                                          "&nbsp;&middot;&nbsp;\u03b7"),
                        &central);
    yield->setObjectName("YieldFormula");
    yield->setTextFormat(Qt::RichText);

    auto* dose_grid = new QGridLayout;
    AddEditRow(*dose_grid, 0, Label("Q", &central, "Dose (uC)"), edit(MainEdit::TotalCurrent));
    dose_grid->setColumnStretch(3, 1);

    c.CrossSection = new RadioGroup("CrossSection", "Cross Section", {"Rutherford", "Screened"},
                                    RadioGroup::Direction::Horizontal, &central);

    auto* solid_angle_box = new QGroupBox(&central);
    solid_angle_box->setObjectName("SolidAngleBox");
    auto* solid_angle_grid = new QGridLayout(solid_angle_box);
    for (MainEdit which :
         {MainEdit::SolidAngle, MainEdit::LengthSample2Detector, MainEdit::DetectorDiameter}) {
        edit(which)->setParent(solid_angle_box);
    }
    AddEditRow(*solid_angle_grid, 0,
               Label(QString::fromUtf8("\u0394\u03a9"), solid_angle_box, "Solid Angle"),
               edit(MainEdit::SolidAngle), "x 10<sup>-3</sup>");
    c.SldAng = new RadioGroup("SldAng", "SldAng", {"1 pt", "11 pt"},
                              RadioGroup::Direction::Horizontal, solid_angle_box);
    solid_angle_grid->addWidget(c.SldAng, 1, 0, 1, 4);
    AddEditRow(*solid_angle_grid, 2, Label("sample to detecotr", solid_angle_box),
               edit(MainEdit::LengthSample2Detector), "mm");
    AddEditRow(*solid_angle_grid, 3, Label("Diameter", solid_angle_box),
               edit(MainEdit::DetectorDiameter), "mm");
    c.CalcSld = new QPushButton("CalcSld", solid_angle_box);
    c.CalcSld->setObjectName("CalcSld");
    solid_angle_grid->addWidget(c.CalcSld, 4, 1);
    solid_angle_grid->setColumnStretch(3, 1);

    c.Fraction = new RadioGroup("Fraction", "Fraction", {"Fix", "Eng Dep.", "Charge Exc."},
                                RadioGroup::Direction::Horizontal, &central);
    c.Fraction->setToolTip("Eng Dep. : 0.94711-0.60833*exp(-(eng-17.63145)/54.2469)");

    auto* factor_grid = new QGridLayout;
    AddEditRow(*factor_grid, 0, Label("F", &central, "Ion Fraction"), edit(MainEdit::EditFraction));
    AddEditRow(*factor_grid, 1,
               Label(QString::fromUtf8("\u03b7"), &central, "Detection Efficiency"),
               edit(MainEdit::DetecEfficiency));
    factor_grid->setColumnStretch(3, 1);

    c.Pileup = new RadioGroup("Pileup", "Pileup", {"pileup", "no pileup"},
                              RadioGroup::Direction::Horizontal, &central);
    auto* pileup_layout = static_cast<QBoxLayout*>(c.Pileup->layout());
    edit(MainEdit::PileupFraction)->setParent(c.Pileup);
    pileup_layout->insertWidget(c.Pileup->ItemCount(), edit(MainEdit::PileupFraction));

    auto* yield_column = new QVBoxLayout;
    yield_column->addWidget(yield);
    yield_column->addLayout(dose_grid);
    yield_column->addWidget(c.CrossSection);
    yield_column->addWidget(solid_angle_box);
    yield_column->addWidget(c.Fraction);
    yield_column->addLayout(factor_grid);
    yield_column->addWidget(c.Pileup);
    yield_column->addStretch();

    // Note and the buttons to the other windows.
    c.ButtonTerget = new QPushButton("Target", &central);
    c.ButtonTerget->setObjectName("ButtonTerget");
    c.UpdateExp = new QPushButton("Update Exp.", &central);
    c.UpdateExp->setObjectName("UpdateExp");
    auto* bottom_row = new QHBoxLayout;
    bottom_row->addWidget(Label("Note", &central));
    bottom_row->addWidget(edit(MainEdit::Note), 1);
    bottom_row->addSpacing(24);
    bottom_row->addWidget(c.ButtonTerget);
    bottom_row->addWidget(c.UpdateExp);

    auto* columns = new QHBoxLayout;
    columns->addLayout(beam_column);
    columns->addSpacing(12);
    columns->addLayout(model_column);
    columns->addSpacing(12);
    columns->addLayout(yield_column);

    auto* layout = new QVBoxLayout(&central);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom_row);
    return c;
}

}  // namespace korvane
