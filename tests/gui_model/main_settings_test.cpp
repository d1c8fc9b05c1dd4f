#include "gui/model/main_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/model/energy_loss_settings.h"
#include "gui/model/settings_file.h"
#include "tests/gui_model/main_parameters_printer.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

const std::string kFixtures = std::string(KORVANE_TEST_FIXTURES) + "/gui_model/";

// The design values as a settings file written before the energy-loss
// choices existed gives them: start-energy steps, no propagation,
// everything else unchanged.
MainParameters InitialWithoutEnergyLossChoices() {
    MainParameters parameters = InitialMainParameters();
    parameters.energy_loss_steps = EnergyLossSteps::StartEnergy;
    parameters.straggling_propagation = false;
    return parameters;
}

MainParameters ReadBack(const MainParameters& written, MainParameters start) {
    SettingsTextWriter writer;
    WriteMainParameters(written, writer);
    ApplyMainParameters(SettingsDocument::Parse(writer.Text()), start);
    return start;
}

// Every edit gets a text unlike its initial one; texts with blanks, a path
// and an empty text among them.
MainParameters EveryValueChanged() {
    MainParameters parameters = InitialMainParameters();
    for (std::size_t i = 0; i < kMainEditCount; ++i) {
        parameters.texts[i] = std::string("v").append(std::to_string(i)).append(".25");
    }
    parameters.Text(MainEdit::Z1Number) = "2";
    parameters.Text(MainEdit::Note) = "Au 5 nm on Si | \"cleaned\" sample";
    parameters.Text(MainEdit::OffsetChannel) = "";
    parameters.Text(MainEdit::TotalCurrent) = "C:\\Data Files\\dose 1.txt";
    parameters.mode = MeasurementMode::Rbs;
    parameters.particle = Particle::Helium;
    parameters.straggling = StragglingModel::BohrRatio;
    parameters.stopping_power = StoppingPowerTable::Mrs;
    parameters.shape = PeakShape::Emg;
    parameters.cross_section = CrossSectionModel::Rutherford;
    parameters.solid_angle_mode = SolidAngleMode::ElevenPoints;
    parameters.fraction = FractionModel::ChargeExchange;
    parameters.pileup = PileupMode::Pileup;
    parameters.energy_loss_steps = EnergyLossSteps::RungeKutta;
    parameters.straggling_propagation = false;
    return parameters;
}

TEST(MainSettings, InitialValuesAreWrittenInTheFileFormat) {
    SettingsTextWriter writer;
    WriteMainParameters(InitialMainParameters(), writer);
    EXPECT_EQ(writer.Text(), testing::ReadFile(kFixtures + "initial_main_section.mei"));
}

TEST(MainSettings, EveryKeyRoundTrips) {
    MainParameters written = EveryValueChanged();
    MainParameters read = ReadBack(written, InitialMainParameters());
    // A double quote cannot stand inside a quoted value; it comes back as a
    // single quote, and everything else comes back as it was.
    written.Text(MainEdit::Note) = "Au 5 nm on Si | 'cleaned' sample";
    EXPECT_EQ(read, written);
}

TEST(MainSettings, EveryChoiceRoundTrips) {
    for (auto table :
         {StoppingPowerTable::Zig77, StoppingPowerTable::Zig85, StoppingPowerTable::Mrs,
          StoppingPowerTable::Srim2k, StoppingPowerTable::Srim2011}) {
        MainParameters parameters = InitialMainParameters();
        parameters.stopping_power = table;
        EXPECT_EQ(ReadBack(parameters, EveryValueChanged()).stopping_power, table);
    }
    for (auto fraction :
         {FractionModel::Fixed, FractionModel::EnergyDependent, FractionModel::ChargeExchange}) {
        MainParameters parameters = InitialMainParameters();
        parameters.fraction = fraction;
        EXPECT_EQ(ReadBack(parameters, EveryValueChanged()).fraction, fraction);
    }
    // The initial choices read back over a file of other choices.
    EXPECT_EQ(ReadBack(InitialMainParameters(), EveryValueChanged()), InitialMainParameters());
}

// The energy-loss choices, whatever the parameters held before: the steps
// of the last EnergyLossSteps line with a number 0 to 2; without one (a file
// of the two check boxes, or of before any choice) Runge-Kutta for
// "RungeKuttaSteps 1" and start-energy steps otherwise; propagation only for
// its line with "1". A file without the lines (written before the choices
// existed) gives the results it gave.
TEST(MainSettings, EnergyLossChoicesOnlyFromTheirLines) {
    using enum EnergyLossSteps;
    struct Case {
        const char* file;
        EnergyLossSteps steps;
        bool straggling_propagation;
    };
    const Case cases[] = {
        {"Mode 0\nEng 2000\n", StartEnergy, false},
        {"RungeKuttaSteps 1\n", RungeKutta, false},
        {"StragglingPropagation 1\n", StartEnergy, true},
        {"RungeKuttaSteps 1\nStragglingPropagation 1\n", RungeKutta, true},
        {"RungeKuttaSteps 0\nStragglingPropagation 0\n", StartEnergy, false},
        {"RungeKuttaSteps yes\nStragglingPropagation 2\n", StartEnergy, false},
        {"RungeKuttaSteps\n", StartEnergy, false},
        {"rungekuttasteps 1\n", StartEnergy, false},
        {"RungeKuttaSteps 1\nRungeKuttaSteps 0\n", StartEnergy, false},
        {"StragglingPropagation 0\nStragglingPropagation 1\n", StartEnergy, true},
        // The line of the three steps, over the check box's line.
        {"EnergyLossSteps 0\n", StartEnergy, false},
        {"EnergyLossSteps 1\n", RungeKutta, false},
        {"EnergyLossSteps 2\nStragglingPropagation 1\n", Taylor, true},
        {"RungeKuttaSteps 1\nEnergyLossSteps 2\n", Taylor, false},
        {"EnergyLossSteps 0\nRungeKuttaSteps 1\n", StartEnergy, false},
        {"EnergyLossSteps 2\nEnergyLossSteps 1\n", RungeKutta, false},
        // Unreadable: as if the line were missing.
        {"EnergyLossSteps 3\nRungeKuttaSteps 1\n", RungeKutta, false},
        {"EnergyLossSteps Taylor\n", StartEnergy, false},
        {"EnergyLossSteps\n", StartEnergy, false},
        {"energylosssteps 2\n", StartEnergy, false},
    };
    for (const Case& c : cases) {
        for (const EnergyLossSteps before : {StartEnergy, RungeKutta, Taylor}) {
            MainParameters parameters = InitialMainParameters();
            parameters.energy_loss_steps = before;
            parameters.straggling_propagation = before != StartEnergy;
            ApplyMainParameters(SettingsDocument::Parse(c.file), parameters);
            EXPECT_EQ(parameters.energy_loss_steps, c.steps) << c.file;
            EXPECT_EQ(parameters.straggling_propagation, c.straggling_propagation) << c.file;
        }
    }
}

// Each combination is written as lines of the main window's section (the
// steps' number, and the check box's line that an older program reads:
// "1" for Runge-Kutta steps only) and reads back as it was over other
// choices.
TEST(MainSettings, EnergyLossChoicesRoundTrip) {
    struct Case {
        EnergyLossSteps steps;
        const char* number;
        const char* runge_kutta;
    };
    for (const Case& c :
         {Case{EnergyLossSteps::StartEnergy, "0", "0"}, Case{EnergyLossSteps::RungeKutta, "1", "1"},
          Case{EnergyLossSteps::Taylor, "2", "0"}}) {
        for (const bool propagation : {false, true}) {
            MainParameters parameters = InitialMainParameters();
            parameters.energy_loss_steps = c.steps;
            parameters.straggling_propagation = propagation;
            SettingsTextWriter writer;
            WriteMainParameters(parameters, writer);
            const SettingsDocument document = SettingsDocument::Parse(writer.Text());
            ASSERT_NE(document.Last(kEnergyLossStepsKey), nullptr);
            ASSERT_NE(document.Last(kRungeKuttaStepsKey), nullptr);
            ASSERT_NE(document.Last(kStragglingPropagationKey), nullptr);
            EXPECT_EQ(document.Last(kEnergyLossStepsKey)->Word(1), c.number);
            EXPECT_EQ(document.Last(kRungeKuttaStepsKey)->Word(1), c.runge_kutta);
            EXPECT_EQ(document.Last(kStragglingPropagationKey)->Word(1), propagation ? "1" : "0");

            for (const EnergyLossSteps other :
                 {EnergyLossSteps::StartEnergy, EnergyLossSteps::RungeKutta,
                  EnergyLossSteps::Taylor}) {
                MainParameters opposite = parameters;
                opposite.energy_loss_steps = other;
                opposite.straggling_propagation = !propagation;
                EXPECT_EQ(ReadBack(parameters, opposite), parameters);
            }
        }
    }
}

TEST(MainSettings, OnlyModeZeroSwitchesToRbsAndKeepsTheRest) {
    const auto document = ReadSettingsFile(kFixtures + "mode0_only.mei");
    ASSERT_TRUE(document);
    MainParameters parameters = InitialMainParameters();
    ApplyMainParameters(*document, parameters);
    MainParameters expected = InitialWithoutEnergyLossChoices();
    expected.mode = MeasurementMode::Rbs;
    EXPECT_EQ(parameters, expected);
    EXPECT_TRUE(parameters.SystemResolutionEnabled());
    EXPECT_FALSE(parameters.MeisResolutionEnabled());
}

TEST(MainSettings, FileOfTheWindowsProgramWithOtherWindowsKeys) {
    const auto document = ReadSettingsFile(kFixtures + "legacy_windows.mei");
    ASSERT_TRUE(document);
    MainParameters parameters = InitialMainParameters();
    ApplyMainParameters(*document, parameters);
    EXPECT_EQ(parameters.mode, MeasurementMode::Rbs);
    EXPECT_EQ(parameters.particle, Particle::Helium);
    EXPECT_EQ(parameters.Text(MainEdit::Z1Number), "2");
    EXPECT_EQ(parameters.Text(MainEdit::Energy), "2000.000000");  // no line end kept
    EXPECT_EQ(parameters.Text(MainEdit::OffsetChannel), "12");
    EXPECT_EQ(parameters.Text(MainEdit::SolidAngle), "9.685");
    EXPECT_EQ(parameters.Text(MainEdit::DetectorDiameter), "19.544000");
    EXPECT_EQ(parameters.straggling, StragglingModel::BohrRatio);
    EXPECT_EQ(parameters.stopping_power, StoppingPowerTable::Srim2011);
    EXPECT_EQ(parameters.shape, PeakShape::Emg);
    EXPECT_EQ(parameters.cross_section, CrossSectionModel::Rutherford);
    EXPECT_EQ(parameters.solid_angle_mode, SolidAngleMode::ElevenPoints);
    EXPECT_TRUE(parameters.DetectorLengthsEnabled());
    EXPECT_EQ(parameters.fraction, FractionModel::Fixed);
    EXPECT_EQ(parameters.pileup, PileupMode::Pileup);
    EXPECT_EQ(parameters.Text(MainEdit::Note), "Au on Si, 2 MeV He");
    EXPECT_EQ(parameters.energy_loss_steps, EnergyLossSteps::StartEnergy);
    EXPECT_FALSE(parameters.straggling_propagation);
}

TEST(MainSettings, MissingUnknownAndOddValues) {
    struct Case {
        const char* file;
        const char* what;
        MainParameters (*expected)();
    };
    const Case cases[] = {
        {"", "an empty file changes nothing but the energy-loss choices",
         [] { return InitialWithoutEnergyLossChoices(); }},
        {"Unknown 5\nmode 0\nNOTE \"x\"\n", "unknown keys and other letter cases are ignored",
         [] { return InitialWithoutEnergyLossChoices(); }},
        {"Z1 3\n", "Z1 3 keeps the particle",
         [] {
             auto p = InitialWithoutEnergyLossChoices();
             p.Text(MainEdit::Z1Number) = std::string("3");
             return p;
         }},
        {"Z1 2\nZ1Mass 4.002603\n", "Z1 2 checks helium",
         [] {
             auto p = InitialWithoutEnergyLossChoices();
             p.particle = Particle::Helium;
             p.Text(MainEdit::Z1Number) = std::string("2");
             p.Text(MainEdit::Z1Mass) = std::string("4.002603");
             return p;
         }},
        {"Mode 5\nCrossSection -1\nFraction 3\nPileup x\nSolidAngleMode 2\n",
         "indices a group does not have keep the choice (Pileup x reads 0)",
         [] {
             auto p = InitialWithoutEnergyLossChoices();
             p.pileup = PileupMode::Pileup;
             return p;
         }},
        {"Straggling1 7\nStoppingPower SRIM2013\nShape Lorentz\n",
         "straggling other than 1 is Lindhard-Scharff; unknown words change nothing",
         [] { return InitialWithoutEnergyLossChoices(); }},
        {"Note \"(null)\"\nEng (null)\nEditTheta1\n", "empty texts read back empty",
         [] {
             auto p = InitialWithoutEnergyLossChoices();
             p.Text(MainEdit::Energy) = std::string("");
             p.Text(MainEdit::Theta1) = std::string("");
             return p;
         }},
        {"Eng 150\nEng 200\n", "the last line of a key counts",
         [] {
             auto p = InitialWithoutEnergyLossChoices();
             p.Text(MainEdit::Energy) = std::string("200");
             return p;
         }},
        {"Note old style without quotes\n", "an unquoted note is its first word",
         [] {
             auto p = InitialWithoutEnergyLossChoices();
             p.Text(MainEdit::Note) = std::string("old");
             return p;
         }},
    };
    for (const Case& c : cases) {
        MainParameters parameters = InitialMainParameters();
        ApplyMainParameters(SettingsDocument::Parse(c.file), parameters);
        EXPECT_EQ(parameters, c.expected()) << c.what;
    }
}

}  // namespace
}  // namespace korvane
