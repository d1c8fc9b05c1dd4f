// The main window's controls: design values, the mode presets, the angle
// coupling and the solid-angle button, driven through the widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <numbers>
#include <utility>

#include "gui/app/application.h"
#include "gui/forms/Main.h"
#include "gui/forms/geometry_sketch_view.h"
#include "gui/forms/placement_keeper.h"
#include "gui/forms/radio_group.h"
#include "tests/gui_forms/main_window_fixture.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

struct EditValue {
    const char* name;
    const char* text;
};

bool IsChecked(const QObject& window, const char* name) {
    return Find<QRadioButton>(window, name)->isChecked();
}

int ItemIndex(const QObject& window, const char* name) {
    return Find<RadioGroup>(window, name)->ItemIndex();
}

bool IsEnabled(const QObject& window, const char* name) {
    return Edit(window, name)->isEnabled();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheDesignValues();
    void designCaptionsAndHints();
    void modeClickAppliesThePreset();
    void clickingTheChosenModeAgainKeepsTheValues();
    void anglesAreCoupled();
    void calcSldWorksOutTheSolidAngle();
    void helpPages();
};

// The window as designed, before any settings file or preset is applied.
void MainWindowTest::startsWithTheDesignValues() {
    StandaloneMainForm standalone;
    const TMainForm& form = standalone.form;

    const EditValue design[] = {
        {"Z1_num", "1"},
        {"Z1_Mass", "1.007825"},
        {"Eng", "100.0"},
        {"EditTheta1", "0.0"},
        {"EditTheta2", "54.74"},
        {"EditSang", "125.26"},
        {"keVChannel", "0.04"},
        {"OffsetChannel", "0"},
        {"SystemReso", "13.0"},
        {"ResoMEIS", "0.001"},
        {"BohrRatio", "0.5"},
        {"LindhardSharffRatio", "1.0"},
        {"EMGRatio", "1.0"},
        {"TotalCurrent", "1.0"},
        {"SolidAngle", "0.764"},
        {"LengthSample2Detector", "176"},
        {"DetectorDiameter", "19.5"},
        {"EditFraction", "0.7"},
        {"DetecEfficiency", "0.44"},
        {"PileupFraction", "2.3"},
        {"Note", ""},
    };
    for (const EditValue& value : design) QCOMPARE(Text(form, value.name), QString(value.text));

    QCOMPARE(ItemIndex(form, "Mode"), 1);
    QVERIFY(IsChecked(form, "Proton"));
    QVERIFY(!IsChecked(form, "Helium"));
    QVERIFY(!IsChecked(form, "Straggling1"));
    QVERIFY(IsChecked(form, "Straggling2"));
    QVERIFY(IsChecked(form, "Zig85"));
    for (const char* other : {"Zig77", "MRS", "SRIM2K", "SRIM2011"}) {
        QVERIFY(!IsChecked(form, other));
    }
    QVERIFY(IsChecked(form, "GaussShape"));
    QVERIFY(!IsChecked(form, "EMGShape"));
    QCOMPARE(ItemIndex(form, "CrossSection"), 1);
    QCOMPARE(ItemIndex(form, "SldAng"), 0);
    QCOMPARE(ItemIndex(form, "Fraction"), 1);
    QCOMPARE(ItemIndex(form, "Pileup"), 1);
    // A new document takes the fast accurate energy-loss steps and spreads.
    QCOMPARE(Find<QComboBox>(form, "EnergyLossSteps")->currentIndex(),
             static_cast<int>(EnergyLossSteps::Taylor));
    QVERIFY(Find<QCheckBox>(form, "StragglingPropagation")->isChecked());

    // MEIS: only the relative resolution; one-point solid angle: no lengths.
    QVERIFY(!IsEnabled(form, "SystemReso"));
    QVERIFY(IsEnabled(form, "ResoMEIS"));
    QVERIFY(IsEnabled(form, "SolidAngle"));
    QVERIFY(!IsEnabled(form, "LengthSample2Detector"));
    QVERIFY(!IsEnabled(form, "DetectorDiameter"));

    QVERIFY(!form.isWindowModified());
    QCOMPARE(form.SaveButtonImageIndex(), 1);
}

void MainWindowTest::designCaptionsAndHints() {
    StandaloneMainForm standalone;
    const TMainForm& form = standalone.form;

    struct Caption {
        const char* name;
        const char* caption;
    };
    const Caption buttons[] = {
        {"Mode_0", "RBS"},
        {"Mode_1", "MEIS"},
        {"Proton", "H"},
        {"Helium", "He"},
        {"Straggling2", "Lindhard Sharff"},
        {"Zig77", "Ziegler 1977"},
        {"Zig85", "Ziegler 1985"},
        {"MRS", "MRS"},
        {"SRIM2K", "SRIM2K"},
        {"SRIM2011", "SRIM2011"},
        {"GaussShape", "Gaussian"},
        {"EMGShape", "EMG"},
        {"CrossSection_0", "Rutherford"},
        {"CrossSection_1", "Screened"},
        {"SldAng_0", "1 pt"},
        {"SldAng_1", "11 pt"},
        {"Fraction_0", "Fix"},
        {"Fraction_1", "Eng Dep."},
        {"Fraction_2", "Charge Exc."},
        {"Pileup_0", "pileup"},
        {"Pileup_1", "no pileup"},
        {"StragglingPropagation", "Straggling propagation"},
        {"CalcSld", "CalcSld"},
        {"ButtonTerget", "Target"},
        {"UpdateExp", "Update Exp."},
    };
    for (const Caption& entry : buttons) {
        QCOMPARE(Find<QAbstractButton>(form, entry.name)->text(), QString(entry.caption));
    }
    const Caption groups[] = {
        {"Mode", "Mode"},
        {"GroupBox1", "Incident Particle"},
        {"Straggling", "Straggling"},
        {"GroupBox2", "Stopping Power"},
        {"CrossSection", "Cross Section"},
        {"SldAng", "SldAng"},
        {"Fraction", "Fraction"},
        {"Pileup", "Pileup"},
        {"EnergyLoss", "Energy Loss"},
    };
    for (const Caption& entry : groups) {
        QCOMPARE(Find<QGroupBox>(form, entry.name)->title(), QString(entry.caption));
    }

    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>()) labels << label->text();
    for (const char* label :
         {"Z1", "Mass", "Incident Energy", "Incident Angle", "Exit Angle", "Scattering Angle",
          "keV/Channel", "Offset Channel", "keV (FWHM)", "Q", "sample to detecotr", "Diameter", "F",
          "Note", "Energy-loss steps"}) {
        QVERIFY2(labels.contains(label), label);
    }
    // The energy-loss steps, each item at the index of its choice.
    const auto* steps = Find<QComboBox>(form, "EnergyLossSteps");
    QCOMPARE(steps->count(), 3);
    const std::pair<EnergyLossSteps, const char*> step_items[] = {
        {EnergyLossSteps::StartEnergy, "Stopping at step entrance"},
        {EnergyLossSteps::RungeKutta, "Runge-Kutta (RK4)"},
        {EnergyLossSteps::Taylor, "Fourth-order Taylor (TAYLOR4)"},
    };
    for (const auto& [choice, text] : step_items) {
        QCOMPARE(steps->itemText(static_cast<int>(choice)), QString(text));
    }

    const Caption hints[] = {
        {"EditTheta1", "theta1"},
        {"EditTheta2", "theta2"},
        {"OffsetChannel", "This will be used only for the data with channel number."},
        {"PileupFraction", "recommended values 0-10.0. it is not ratio(arb.)"},
        {"Zig85", "The Stopping and Range of Ions in Solids 1985 "},
        {"MRS", "MRS Ion Beam Handbook 1995"},
        {"SRIM2K", "SRIM 2000.39"},
        {"SRIM2011", "SRIM 2011"},
        {"Fraction", "Eng Dep. : 0.94711-0.60833*exp(-(eng-17.63145)/54.2469)"},
    };
    for (const Caption& entry : hints) {
        QCOMPARE(Find<QWidget>(form, entry.name)->toolTip(), QString(entry.caption));
    }

    const Caption actions[] = {
        {"Load1", "Load"},         {"Save1", "Save"},
        {"SaveAs1", "Save As..."}, {"Exit1", "Exit"},
        {"GraphSum1", "GraphSum"}, {"Contents1", "Contents"},
        {"About1", "About"},       {"MainOpenBtn", "Load"},
        {"MainSaveBtn", "Save"},   {"MainSaveAsBtn", "Save As..."},
    };
    for (const Caption& entry : actions) {
        QCOMPARE(Find<QAction>(form, entry.name)->text(), QString(entry.caption));
    }
    QStringList menus;
    for (const QAction* menu : form.menuBar()->actions()) menus << menu->text();
    QCOMPARE(menus, (QStringList{"&File", "Tools", "Help"}));
}

void MainWindowTest::modeClickAppliesThePreset() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TypeAndEnter(Edit(form, "OffsetChannel"), "3");
    TypeAndEnter(Edit(form, "ResoMEIS"), "0.002");
    TypeAndEnter(Edit(form, "Note"), "keep me");
    korvane.MainModel().MarkSaved();

    Click(Find<QRadioButton>(form, "Mode_0"));

    const EditValue rbs[] = {
        {"Z1_num", "2"},
        {"Z1_Mass", "4.002603"},
        {"Eng", "2000.000000"},
        {"EditTheta1", "0.000000"},
        {"EditTheta2", "20.000000"},
        {"EditSang", "160.00"},  // derived from the two angles
        {"keVChannel", "2.000000"},
        {"SystemReso", "18.000000"},
        {"BohrRatio", "1.000000"},
        {"LindhardSharffRatio", "1.000000"},
        {"EMGRatio", "1.000000"},
        {"TotalCurrent", "10.000000"},
        {"SolidAngle", "2.000000"},
        {"DetectorDiameter", "19.544000"},
        {"LengthSample2Detector", "176.000000"},
        {"EditFraction", "1.000000"},
        {"DetecEfficiency", "1.000000"},
        // Left alone by the preset.
        {"OffsetChannel", "3"},
        {"ResoMEIS", "0.002"},
        {"PileupFraction", "2.3"},
        {"Note", "keep me"},
    };
    for (const EditValue& value : rbs) QCOMPARE(Text(form, value.name), QString(value.text));
    QCOMPARE(ItemIndex(form, "Mode"), 0);
    QCOMPARE(ItemIndex(form, "CrossSection"), 0);
    QCOMPARE(ItemIndex(form, "Fraction"), 0);
    QCOMPARE(ItemIndex(form, "Pileup"), 1);
    QCOMPARE(ItemIndex(form, "SldAng"), 0);
    QVERIFY(IsChecked(form, "SRIM2011"));
    QVERIFY(IsChecked(form, "Straggling2"));
    QVERIFY(IsChecked(form, "GaussShape"));
    QVERIFY(IsChecked(form, "Proton"));  // the particle buttons are not the preset's
    QVERIFY(IsEnabled(form, "SystemReso"));
    QVERIFY(!IsEnabled(form, "ResoMEIS"));
    QCOMPARE(Find<GeometrySketchView>(form, "Image1")->Theta2_deg(), 20.0);
    QVERIFY(form.isWindowModified());
    QCOMPARE(form.SaveButtonImageIndex(), 0);

    Click(Find<QRadioButton>(form, "Mode_1"));
    QCOMPARE(Text(form, "Z1_num"), QString("1"));
    QCOMPARE(Text(form, "Eng"), QString("100.000000"));
    QCOMPARE(Text(form, "EditSang"), QString("125.26"));
    QCOMPARE(Text(form, "SolidAngle"), QString("0.280000"));
    QCOMPARE(Text(form, "DetecEfficiency"), QString("0.500000"));
    QCOMPARE(ItemIndex(form, "CrossSection"), 1);
    QCOMPARE(ItemIndex(form, "Fraction"), 1);
    QVERIFY(!IsEnabled(form, "SystemReso"));
    QVERIFY(IsEnabled(form, "ResoMEIS"));
}

void MainWindowTest::clickingTheChosenModeAgainKeepsTheValues() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TypeAndEnter(Edit(form, "Eng"), "555");
    QVERIFY(form.isWindowModified());

    Click(Find<QRadioButton>(form, "Mode_1"));  // MEIS is chosen already

    QCOMPARE(Text(form, "Eng"), QString("555"));
}

void MainWindowTest::anglesAreCoupled() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto* sketch = Find<GeometrySketchView>(form, "Image1");

    // The scattering angle follows the two angles: 180 - 10 - 35.5.
    TypeAndEnter(Edit(form, "EditTheta1"), "10");
    TypeAndEnter(Edit(form, "EditTheta2"), "35.5");
    QCOMPARE(Text(form, "EditSang"), QString("134.50"));
    QCOMPARE(sketch->Theta1_deg(), 10.0);
    QCOMPARE(sketch->Theta2_deg(), 35.5);

    // A scattering angle typed in moves the detector: (180 - 10) - 150.
    TypeAndEnter(Edit(form, "EditSang"), "150");
    QCOMPARE(Text(form, "EditTheta2"), QString("20.00"));
    QCOMPARE(Text(form, "EditSang"), QString("150.00"));
    QCOMPARE(sketch->Theta2_deg(), 20.0);

    // An angle that is no number is reported and changes nothing else.
    TypeAndEnter(Edit(form, "EditTheta1"), "ten");
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.front().contains("ten"), qPrintable(dialogs.errors.front()));
    QCOMPARE(Text(form, "EditSang"), QString("150.00"));
    QCOMPARE(sketch->Theta1_deg(), 10.0);
}

void MainWindowTest::calcSldWorksOutTheSolidAngle() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    Click(Find<QRadioButton>(form, "SldAng_1"));
    QVERIFY(IsEnabled(form, "LengthSample2Detector"));
    QVERIFY(IsEnabled(form, "DetectorDiameter"));
    QVERIFY(!IsEnabled(form, "SolidAngle"));

    TypeAndEnter(Edit(form, "DetectorDiameter"), "19.544");
    TypeAndEnter(Edit(form, "LengthSample2Detector"), "176");
    Click(Find<QAbstractButton>(form, "CalcSld"));
    // pi (D/2)^2 / L^2 in msr, written "%6.3f".
    const double radius_mm = 19.544 / 2.0;
    const double expected_msr = std::numbers::pi * radius_mm * radius_mm / (176.0 * 176.0) * 1e3;
    QVERIFY(std::abs(expected_msr - 9.685) < 5e-4);
    QCOMPARE(Text(form, "SolidAngle"), QString(" 9.685"));
    QCOMPARE(ItemIndex(form, "SldAng"), 1);  // the mode stays

    TypeAndEnter(Edit(form, "DetectorDiameter"), "19,5");
    Click(Find<QAbstractButton>(form, "CalcSld"));
    QCOMPARE(dialogs.errors.size(), 1);
    QCOMPARE(Text(form, "SolidAngle"), QString(" 9.685"));
}

void MainWindowTest::helpPages() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TMainForm& form = korvane.MainForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    Find<QAction>(form, "Contents1")->trigger();
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(dialogs.help_pages,
             (QStringList{ToText(folders.Program() / "Korvane.html"),
                          ToText(folders.Program() / "Korvane-main-window.html")}));
    QVERIFY(dialogs.errors.isEmpty());

    dialogs.help_viewer_available = false;
    Find<QAction>(form, "Contents1")->trigger();
    QCOMPARE(dialogs.errors.size(), 1);
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::MainWindowTest)
#include "main_window_test.moc"
