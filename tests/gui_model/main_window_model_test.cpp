#include "gui/model/main_window_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gui/model/beam_geometry.h"
#include "gui/model/mode_presets.h"
#include "gui/model/number_text.h"
#include "gui/model/solid_angle.h"
#include "tests/gui_model/main_parameters_printer.h"

namespace korvane {
namespace {

struct ExpectedText {
    MainEdit edit;
    const char* text;
};

TEST(ModePresets, RbsPreset) {
    MainWindowModel model;
    model.SetText(MainEdit::OffsetChannel, "7");
    model.SetText(MainEdit::MeisResolution, "0.002");
    model.SetText(MainEdit::PileupFraction, "4.5");
    model.SetText(MainEdit::Note, "kept");
    model.SetPileup(PileupMode::Pileup);
    model.MarkSaved();

    model.ModeClick(MeasurementMode::Rbs);
    const MainParameters& p = model.Parameters();
    const ExpectedText texts[] = {
        {MainEdit::Z1Number, "2"},
        {MainEdit::Z1Mass, "4.002603"},
        {MainEdit::Energy, "2000.000000"},
        {MainEdit::Theta1, "0.000000"},
        {MainEdit::Theta2, "20.000000"},
        {MainEdit::ScatteringAngle, "160.00"},  // derived again after the preset
        {MainEdit::KeVPerChannel, "2.000000"},
        {MainEdit::SystemResolution, "18.000000"},
        {MainEdit::BohrRatio, "1.000000"},
        {MainEdit::LindhardSharffRatio, "1.000000"},
        {MainEdit::EmgRatio, "1.000000"},
        {MainEdit::TotalCurrent, "10.000000"},
        {MainEdit::SolidAngle, "2.000000"},
        {MainEdit::DetectorDiameter, "19.544000"},
        {MainEdit::LengthSample2Detector, "176.000000"},
        {MainEdit::EditFraction, "1.000000"},
        {MainEdit::DetecEfficiency, "1.000000"},
        // untouched by the preset
        {MainEdit::OffsetChannel, "7"},
        {MainEdit::MeisResolution, "0.002"},
        {MainEdit::PileupFraction, "4.5"},
        {MainEdit::Note, "kept"},
    };
    for (const ExpectedText& t : texts) {
        EXPECT_EQ(p.Text(t.edit), t.text) << static_cast<int>(t.edit);
    }
    EXPECT_EQ(p.mode, MeasurementMode::Rbs);
    EXPECT_TRUE(p.SystemResolutionEnabled());
    EXPECT_FALSE(p.MeisResolutionEnabled());
    EXPECT_EQ(p.particle, Particle::Proton);  // the buttons are not touched
    EXPECT_EQ(p.straggling, StragglingModel::LindhardScharff);
    EXPECT_EQ(p.stopping_power, StoppingPowerTable::Srim2011);
    EXPECT_EQ(p.shape, PeakShape::Gaussian);
    EXPECT_EQ(p.cross_section, CrossSectionModel::Rutherford);
    EXPECT_EQ(p.solid_angle_mode, SolidAngleMode::OnePoint);
    EXPECT_EQ(p.fraction, FractionModel::Fixed);
    EXPECT_EQ(p.pileup, PileupMode::NoPileup);
    EXPECT_TRUE(model.IsModified());
}

TEST(ModePresets, MeisPresetKeepsPileup) {
    MainParameters p = InitialMainParameters();
    ModeDefaultRBS(p);
    p.pileup = PileupMode::Pileup;
    p.straggling = StragglingModel::BohrRatio;
    p.solid_angle_mode = SolidAngleMode::ElevenPoints;
    ModeDefaultMEIS(p);
    const ExpectedText texts[] = {
        {MainEdit::Z1Number, "1"},
        {MainEdit::Z1Mass, "1.007825"},
        {MainEdit::Energy, "100.000000"},
        {MainEdit::Theta2, "54.740000"},
        {MainEdit::ScatteringAngle, "125.260000"},
        {MainEdit::KeVPerChannel, "0.010000"},
        {MainEdit::SystemResolution, "13.000000"},
        {MainEdit::BohrRatio, "0.500000"},
        {MainEdit::TotalCurrent, "10.000000"},
        {MainEdit::SolidAngle, "0.280000"},
        {MainEdit::EditFraction, "0.700000"},
        {MainEdit::DetecEfficiency, "0.500000"},
    };
    for (const ExpectedText& t : texts) {
        EXPECT_EQ(p.Text(t.edit), t.text) << static_cast<int>(t.edit);
    }
    EXPECT_EQ(p.mode, MeasurementMode::Meis);
    EXPECT_TRUE(p.MeisResolutionEnabled());
    EXPECT_EQ(p.straggling, StragglingModel::LindhardScharff);
    EXPECT_EQ(p.cross_section, CrossSectionModel::Screened);
    EXPECT_EQ(p.solid_angle_mode, SolidAngleMode::OnePoint);
    EXPECT_EQ(p.fraction, FractionModel::EnergyDependent);
    EXPECT_EQ(p.pileup, PileupMode::Pileup);
}

TEST(AngleCoupling, ScatteringAngleFollowsTheAnglesAndTheExitAngleFollowsIt) {
    struct Case {
        const char* theta1;
        const char* theta2;
        const char* typed_scattering;  // empty: only the two angles
        const char* expected_theta2;
        const char* expected_scattering;
    };
    const Case cases[] = {
        {"0.0", "54.74", "", "54.74", "125.26"},
        {"0.0", "54.74", "160", "20.00", "160.00"},
        {"10", "20", "", "20", "150.00"},
        {"10", "20", "150.5", "19.50", "150.50"},
        {"5.5", "-3.25", "", "-3.25", "177.75"},
        {"0", "0", "", "0", "180.00"},
        {"0.0", "54.74", "190", "-10.00", "190.00"},
    };
    for (const Case& c : cases) {
        MainWindowModel model;
        model.SetText(MainEdit::Theta1, c.theta1);
        model.SetText(MainEdit::Theta2, c.theta2);
        if (std::string(c.typed_scattering).empty()) {
            model.WriteGeometry();
        } else {
            model.SetText(MainEdit::ScatteringAngle, c.typed_scattering);
            model.CommitScatteringAngle();
        }
        EXPECT_EQ(model.Parameters().Text(MainEdit::Theta2), c.expected_theta2) << c.theta2;
        EXPECT_EQ(model.Parameters().Text(MainEdit::ScatteringAngle), c.expected_scattering)
            << c.theta2 << " " << c.typed_scattering;
    }
}

TEST(AngleCoupling, TextsThatAreNotNumbersAbandonTheAction) {
    MainWindowModel model;
    model.SetText(MainEdit::Theta1, "1O");  // letter O
    const MainParameters before = model.Parameters();
    EXPECT_THROW(model.WriteGeometry(), NumberFormatError);
    EXPECT_THROW(model.CommitScatteringAngle(), NumberFormatError);
    EXPECT_EQ(model.Parameters(), before);

    MainWindowModel other;
    other.SetText(MainEdit::ScatteringAngle, "");
    EXPECT_THROW(other.CommitScatteringAngle(), NumberFormatError);
    EXPECT_EQ(other.Parameters().Text(MainEdit::Theta2), "54.74");
}

// The solid angle of a disc of radius r at distance L, exactly:
// 2 pi (1 - L / sqrt(L^2 + r^2)) sr.
double ExactDiscSolidAngle_msr(double diameter_mm, double distance_mm) {
    const double r = diameter_mm / 2.0;
    return 2.0 * std::numbers::pi * (1.0 - distance_mm / std::hypot(distance_mm, r)) * 1000.0;
}

TEST(SolidAngle, CalcSldWritesSixCharacters) {
    struct Case {
        const char* diameter_mm;
        const char* distance_mm;
        const char* text;
    };
    const Case cases[] = {
        {"19.544", "176", " 9.685"},
        {"19.5", "176", " 9.641"},
        {"50", "40", "1227.185"},  // pi 25^2 / 40^2 * 1000; wider than the field
        {"0", "176", " 0.000"},
    };
    for (const Case& c : cases) {
        MainWindowModel model;
        model.SetText(MainEdit::DetectorDiameter, c.diameter_mm);
        model.SetText(MainEdit::LengthSample2Detector, c.distance_mm);
        model.MarkSaved();
        model.CalcSldClick();
        EXPECT_EQ(model.Parameters().Text(MainEdit::SolidAngle), c.text) << c.diameter_mm;
        EXPECT_EQ(model.Parameters().solid_angle_mode, SolidAngleMode::OnePoint);
        EXPECT_TRUE(model.IsModified());
    }
}

TEST(SolidAngle, SmallDetectorAgreesWithTheExactDiscFormula) {
    // pi r^2 / L^2 over the exact disc value is 1 + 3/4 (r/L)^2 - 1/16 (r/L)^4
    // + ...: the flat-detector approximation overestimates by the second
    // term, and the rest is below (r/L)^4.
    for (double diameter_mm : {5.0, 19.5, 19.544, 25.0, 40.0}) {
        const double distance_mm = 176.0;
        const double x = diameter_mm / 2.0 / distance_mm;
        const double ratio = DetectorSolidAngle_msr(diameter_mm, distance_mm) /
                             ExactDiscSolidAngle_msr(diameter_mm, distance_mm);
        EXPECT_NEAR(ratio, 1.0 + 0.75 * x * x, x * x * x * x) << diameter_mm;
    }
}

TEST(SolidAngle, UnusableLengthsAbandonTheAction) {
    struct Case {
        const char* diameter_mm;
        const char* distance_mm;
    };
    const Case cases[] = {
        {"19.5", "0"}, {"19.5", "-176"}, {"-1", "176"}, {"abc", "176"}, {"19.5", ""}};
    for (const Case& c : cases) {
        MainWindowModel model;
        model.SetText(MainEdit::DetectorDiameter, c.diameter_mm);
        model.SetText(MainEdit::LengthSample2Detector, c.distance_mm);
        EXPECT_THROW(model.CalcSldClick(), ValueError) << c.diameter_mm << " " << c.distance_mm;
        EXPECT_EQ(model.Parameters().Text(MainEdit::SolidAngle), "0.764");
    }
}

TEST(UnsavedChanges, EveryControlMarksAndOnlyRealChangesCount) {
    MainWindowModel model;
    std::vector<bool> reported;
    model.Changes().SetListener([&](bool modified) { reported.push_back(modified); });
    EXPECT_FALSE(model.IsModified());

    model.SetText(MainEdit::Note, "");  // same text: no change
    EXPECT_FALSE(model.IsModified());
    model.WriteGeometry();  // "125.26" again: no change
    EXPECT_FALSE(model.IsModified());

    model.SetText(MainEdit::Note, "new");
    EXPECT_TRUE(model.IsModified());
    model.MarkSaved();
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));

    const std::vector<void (*)(MainWindowModel&)> controls{
        [](MainWindowModel& m) { m.ProtonClick(); },
        [](MainWindowModel& m) { m.HeliumClick(); },
        [](MainWindowModel& m) { m.SetStraggling(StragglingModel::BohrRatio); },
        [](MainWindowModel& m) { m.SetStoppingPower(StoppingPowerTable::Mrs); },
        [](MainWindowModel& m) { m.SetShape(PeakShape::Emg); },
        [](MainWindowModel& m) { m.SetCrossSection(CrossSectionModel::Rutherford); },
        [](MainWindowModel& m) { m.SldAngClick(SolidAngleMode::ElevenPoints); },
        [](MainWindowModel& m) { m.SetFraction(FractionModel::Fixed); },
        [](MainWindowModel& m) { m.SetPileup(PileupMode::Pileup); },
        [](MainWindowModel& m) { m.SetEnergyLossSteps(EnergyLossSteps::RungeKutta); },
        [](MainWindowModel& m) { m.SetEnergyLossSteps(EnergyLossSteps::StartEnergy); },
        [](MainWindowModel& m) { m.SetStragglingPropagation(false); },
        [](MainWindowModel& m) { m.ModeClick(MeasurementMode::Meis); },
        [](MainWindowModel& m) { m.SetText(MainEdit::Energy, "99"); },
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        model.MarkSaved();
        controls[i](model);
        EXPECT_TRUE(model.IsModified()) << "control " << i;
    }
}

// The energy-loss choices: Taylor steps and propagation for a new document
// (the start without a settings file included), start-energy steps and no
// propagation after a settings file without their lines; the mode presets
// leave them as they are, and only a real switch marks.
TEST(MainWindow, EnergyLossChoicesOfNewAndOldDocuments) {
    MainWindowModel model;
    model.ApplyModeDefaultMEIS();
    EXPECT_EQ(model.Parameters().energy_loss_steps, EnergyLossSteps::Taylor);
    EXPECT_TRUE(model.Parameters().straggling_propagation);

    model.ApplySettings(SettingsDocument::Parse("Mode 0\nEng 2000\n"));
    EXPECT_EQ(model.Parameters().energy_loss_steps, EnergyLossSteps::StartEnergy);
    EXPECT_FALSE(model.Parameters().straggling_propagation);

    model.MarkSaved();
    model.SetStragglingPropagation(false);                   // off already
    model.SetEnergyLossSteps(EnergyLossSteps::StartEnergy);  // chosen already
    EXPECT_FALSE(model.IsModified());
    model.SetStragglingPropagation(true);
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(model.Parameters().energy_loss_steps, EnergyLossSteps::StartEnergy);

    model.MarkSaved();
    model.SetEnergyLossSteps(EnergyLossSteps::Taylor);
    EXPECT_TRUE(model.IsModified());
    model.ModeClick(MeasurementMode::Rbs);
    EXPECT_EQ(model.Parameters().energy_loss_steps, EnergyLossSteps::Taylor);
    EXPECT_TRUE(model.Parameters().straggling_propagation);

    // A file of the check box: its Runge-Kutta steps stay Runge-Kutta steps.
    model.ApplySettings(SettingsDocument::Parse("Mode 0\nRungeKuttaSteps 1\n"));
    EXPECT_EQ(model.Parameters().energy_loss_steps, EnergyLossSteps::RungeKutta);
}

TEST(MainWindow, ParticleButtonsWriteTheIon) {
    MainWindowModel model;
    model.HeliumClick();
    EXPECT_EQ(model.Parameters().particle, Particle::Helium);
    EXPECT_EQ(model.Parameters().Text(MainEdit::Z1Number), "2");
    EXPECT_EQ(model.Parameters().Text(MainEdit::Z1Mass), "4.002603");
    model.ProtonClick();
    EXPECT_EQ(model.Parameters().Text(MainEdit::Z1Number), "1");
    EXPECT_EQ(model.Parameters().Text(MainEdit::Z1Mass), "1.007825");
}

TEST(MainWindow, SolidAngleModeSwitchesWhichEditsTakeInput) {
    MainWindowModel model;
    EXPECT_TRUE(model.Parameters().SolidAngleEnabled());
    EXPECT_FALSE(model.Parameters().DetectorLengthsEnabled());
    model.SldAngClick(SolidAngleMode::ElevenPoints);
    EXPECT_FALSE(model.Parameters().SolidAngleEnabled());
    EXPECT_TRUE(model.Parameters().DetectorLengthsEnabled());
}

TEST(MainWindow, BeamListenerHearsOfBeamChangesOnly) {
    MainWindowModel model;
    int calls = 0;
    model.SetBeamChangeListener([&] { ++calls; });
    model.SetText(MainEdit::Note, "n");
    model.SetStoppingPower(StoppingPowerTable::Mrs);
    EXPECT_EQ(calls, 0);
    model.SetText(MainEdit::Energy, "150");
    model.HeliumClick();
    model.SetText(MainEdit::Theta1, "5");
    EXPECT_EQ(calls, 3);
}

TEST(GeometrySketch, LinesOfTheSketch) {
    // 200 x 150 image: centre (100, 75), half face 3/8 * 150 = 56.25 px, exit
    // beam length 10 - 75 = -65 px.
    const GeometrySketch straight = SketchGeometry(0.0, 0.0, 200, 150);
    EXPECT_EQ(straight.incident_beam, (SketchLine{{0, 75}, {100, 75}}));
    const std::array<PixelPoint, 5> straight_outline{
        {{100, 131}, {100, 18}, {130, 18}, {130, 131}, {100, 131}}};
    EXPECT_EQ(straight.sample_outline, straight_outline);
    EXPECT_EQ(straight.exit_beam, (SketchLine{{100, 75}, {35, 75}}));

    // theta1 = 30, theta2 = 45: sin 30 = 0.5, cos 30 = 0.866025; the exit beam
    // points at 75 deg (cos 0.258819, sin 0.965926).
    const GeometrySketch tilted = SketchGeometry(30.0, 45.0, 200, 150);
    // (0, 56.25)  -> (100 + 28.125, 75 + 48.714)
    // (0, -56.25) -> (100 - 28.125, 75 - 48.714)
    // (30, -56.25)-> (100 + 25.981 - 28.125, 75 - 15 - 48.714)
    // (30, 56.25) -> (100 + 25.981 + 28.125, 75 - 15 + 48.714)
    const std::array<PixelPoint, 5> tilted_outline{
        {{128, 123}, {71, 26}, {97, 11}, {154, 108}, {128, 123}}};
    EXPECT_EQ(tilted.sample_outline, tilted_outline);
    // (100 - 65 * 0.258819, 75 + 65 * 0.965926) = (83.18, 137.79)
    EXPECT_EQ(tilted.exit_beam.to, (PixelPoint{83, 137}));
}

}  // namespace
}  // namespace korvane
