#include "gui/run/strag_dat_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/model/number_text.h"
#include "gui/run/strag_dat_layers.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/strag_test_target.h"

namespace korvane {
namespace {

using testing::StragTestCase;
using testing::TwoLayerCase;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string Text(const StragTestCase& c) {
    return StragDatText({c.parameters, c.target, c.plan, c.elements});
}

// Line numbers (1-based) of the file's fixed part.
constexpr std::size_t kKeywordLine = 2;
constexpr std::size_t kZLine = 15;
constexpr std::size_t kEquilibriumLine = 17;
constexpr std::size_t kFirstLayerLine = 25;

std::string Line(const StragTestCase& c, std::size_t number) {
    return Lines(Text(c)).at(number - 1);
}

TEST(StragDatText, WholeFileOfATwoLayerTarget) {
    // Written by hand, line by line, from the file layout; see
    // strag_test_target.h for the target.
    const std::string expected = testing::ReadFile(std::filesystem::path(KORVANE_TEST_FIXTURES) /
                                                   "gui_run" / "strag_two_layers.dat");
    const std::vector<std::string> expected_lines = Lines(expected);
    const std::string text = Text(TwoLayerCase());
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), expected_lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected_lines[i]) << "line " << i + 1;
    }
    EXPECT_EQ(text, expected);  // line ends included
}

TEST(StragDatText, KeywordLineFollowsEveryChoice) {
    struct Case {
        std::function<void(MainParameters&)> choose;
        std::string keywords;
    };
    const Case cases[] = {
        {[](MainParameters&) {}, "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS"},
        {[](MainParameters& p) { p.mode = MeasurementMode::Meis; },
         "MEIS,HALF,LLSON,COULOMB,FFIX,ZIG85,AGAUS"},
        {[](MainParameters& p) { p.cross_section = CrossSectionModel::Screened; },
         "RBS,SURFACE,LLSON,LEE,FFIX,ZIG85,AGAUS"},
        {[](MainParameters& p) { p.fraction = FractionModel::EnergyDependent; },
         "RBS,SURFACE,LLSON,COULOMB,FENG,ZIG85,AGAUS"},
        {[](MainParameters& p) { p.fraction = FractionModel::ChargeExchange; },
         "RBS,SURFACE,LLSON,COULOMB,EXCON,ZIG85,AGAUS"},
        {[](MainParameters& p) { p.stopping_power = StoppingPowerTable::Zig77; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG77,AGAUS"},
        {[](MainParameters& p) { p.stopping_power = StoppingPowerTable::Mrs; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,MRS,AGAUS"},
        {[](MainParameters& p) { p.stopping_power = StoppingPowerTable::Srim2k; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2K,AGAUS"},
        {[](MainParameters& p) { p.stopping_power = StoppingPowerTable::Srim2011; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2011,AGAUS"},
        {[](MainParameters& p) { p.shape = PeakShape::Emg; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,EMG"},
        {[](MainParameters& p) { p.solid_angle_mode = SolidAngleMode::ElevenPoints; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,LSLDANG"},
        {[](MainParameters& p) { p.pileup = PileupMode::Pileup; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,PILON"},
        {[](MainParameters& p) {
             p.mode = MeasurementMode::Meis;
             p.cross_section = CrossSectionModel::Screened;
             p.fraction = FractionModel::EnergyDependent;
             p.stopping_power = StoppingPowerTable::Srim2011;
             p.shape = PeakShape::Emg;
             p.solid_angle_mode = SolidAngleMode::ElevenPoints;
             p.pileup = PileupMode::Pileup;
         },
         "MEIS,HALF,LLSON,LEE,FENG,SRIM2011,EMG,LSLDANG,PILON"},
        // The energy-loss choices come last, each only when it is on.
        {[](MainParameters& p) { p.energy_loss_steps = EnergyLossSteps::RungeKutta; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,RK4"},
        {[](MainParameters& p) { p.energy_loss_steps = EnergyLossSteps::Taylor; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,TAYLOR4"},
        {[](MainParameters& p) { p.straggling_propagation = true; },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,STRPROP"},
        {[](MainParameters& p) {
             p.energy_loss_steps = EnergyLossSteps::RungeKutta;
             p.straggling_propagation = true;
         },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,RK4,STRPROP"},
        {[](MainParameters& p) {
             p.energy_loss_steps = EnergyLossSteps::Taylor;
             p.straggling_propagation = true;
         },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,TAYLOR4,STRPROP"},
        {[](MainParameters& p) {
             p.solid_angle_mode = SolidAngleMode::ElevenPoints;
             p.pileup = PileupMode::Pileup;
             p.energy_loss_steps = EnergyLossSteps::RungeKutta;
             p.straggling_propagation = true;
         },
         "RBS,SURFACE,LLSON,COULOMB,FFIX,ZIG85,AGAUS,LSLDANG,PILON,RK4,STRPROP"},
    };
    for (const Case& test : cases) {
        StragTestCase c = TwoLayerCase();
        test.choose(c.parameters);
        EXPECT_EQ(Line(c, kKeywordLine), test.keywords + "               ");
    }
}

TEST(StragDatText, EquilibriumFractionLineByFractionChoice) {
    struct Case {
        FractionModel fraction;
        std::string line;
    };
    const Case cases[] = {
        // The fixed fraction goes into every column, the empty ones too.
        {FractionModel::Fixed,
         "0.7000,0.7000,0.7000,0.7000,0.7000,0.7000,0.7000,0.7000,0.7000,"
         "0.7000, Equilibrium Ion Fraction"},
        {FractionModel::EnergyDependent,
         "   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0, Equilibrium Ion "
         "Fraction"},
        // Per element from the list; the empty columns get 1.
        {FractionModel::ChargeExchange,
         " 0.800, 0.650, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, "
         "1.000, 1.000,  Equilibrium Ion Fraction"},
    };
    for (const Case& test : cases) {
        StragTestCase c = TwoLayerCase();
        c.parameters.fraction = test.fraction;
        testing::SetListValue(c.target, ElementList::ChExcEquili, "Si", "0.8");
        testing::SetListValue(c.target, ElementList::ChExcEquili, "O", "0.65");
        EXPECT_EQ(Line(c, kEquilibriumLine), test.line);
    }
}

TEST(StragDatText, ChargeExchangeAndCorrectionListsPerElement) {
    StragTestCase c = TwoLayerCase();
    testing::SetListValue(c.target, ElementList::ChExcIni, "O", "0.25");
    testing::SetListValue(c.target, ElementList::ChExcCap, "Si", "0.35");
    testing::SetListValue(c.target, ElementList::ChExcReg, "O", "1.5");
    testing::SetListValue(c.target, ElementList::StrgCorre, "Si", "1.1");
    const std::vector<std::string> lines = Lines(Text(c));
    EXPECT_EQ(lines.at(17),
              " 1.000, 0.250, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, "
              "1.000,  Initial Ion fraction of He");
    EXPECT_EQ(lines.at(18),
              " 0.350, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, "
              "0.200,  Electron capture cross section (E-15cm^2)");
    EXPECT_EQ(lines.at(19),
              " 0.500, 1.500, 0.500, 0.500, 0.500, 0.500, 0.500, 0.500, 0.500, "
              "0.500,  Charge Exchange Region (E15atoms/cm^2)");
    EXPECT_EQ(lines.at(22),
              " 1.100, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, "
              "1.000,  Coefficient of Straggling(Omega_b**2)");
}

TEST(StragDatText, CompositionAmountsAsTheEngineReadsThem) {
    struct Case {
        const char* cell;
        const char* field;
    };
    const Case cases[] = {
        {"Si 0.5", "0.5000,"},        // four decimals show it exactly
        {"Si 1.", "1.0000,"},         //
        {"Si 0.33333", "0.33333,"},   // as typed: four decimals would change it
        {"Si +0.33333", "0.33333,"},  // the engine reads a plus sign as -1
        {"Si 2.5e3", "2500.0000,"},   //
        {"Si 1.0-2.0", "1.000000-2.000000,"},
        {"Si 0.1-0.25-0.4", "0.100000-0.250000-0.400000,"},
        // "%f" values would make a word longer than the engine's 30
        // characters, so the values are written in their shortest form.
        {"Si 0.1-0.2-0.4-0.8", "0.1-0.2-0.4-0.8,"},
        {"Si 100.5-200-300", "100.5-200-300,"},
    };
    for (const Case& test : cases) {
        StragTestCase c = TwoLayerCase();
        c.target.SetCell(ElementGrid::Composition, 1, 0, test.cell);
        const std::string line = Line(c, kFirstLayerLine);
        const std::string field = test.field;
        EXPECT_EQ(line.substr(0, field.size()), field) << test.cell;
        // Oxygen's field follows at once.
        EXPECT_EQ(line.substr(field.size(), 7), "2.0000,") << test.cell;
    }
}

TEST(StragDatText, LayerValuesTheEngineCannotReadAreRefused) {
    struct Case {
        int column;
        ElementGrid grid;
        const char* cell;
        std::vector<std::string> message_parts;
    };
    const Case cases[] = {
        {1, ElementGrid::Composition, "Si abc", {"Layer 1", "composition of Si", "'abc'"}},
        {1, ElementGrid::Composition, "Si", {"Layer 1", "composition of Si", "missing"}},
        {1, ElementGrid::Composition, "Si 1-2-3-4-5", {"composition of Si", "2 to 4 values"}},
        {2, ElementGrid::Pcl, "O x", {"Layer 1", "(PCL) of O", "'x'"}},
        {2, ElementGrid::Asymmetry, "O 1.0-1.2", {"asymmetry factor of O", "one value"}},
    };
    for (const Case& test : cases) {
        StragTestCase c = TwoLayerCase();
        c.target.SetCell(test.grid, test.column, 0, test.cell);
        try {
            Text(c);
            ADD_FAILURE() << test.cell << " was written";
        } catch (const ValueError& error) {
            for (const std::string& part : test.message_parts) {
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
                    << error.what() << " lacks " << part;
            }
        }
    }
}

TEST(StragDatText, AnElementMissingFromALayerGetsNeutralValues) {
    StragTestCase c = TwoLayerCase();
    c.target.SetElementCells(2, 1, "");  // oxygen only in the first layer
    const std::vector<std::string> lines = Lines(Text(c));
    EXPECT_EQ(lines.at(kFirstLayerLine + 3),
              "0.33333,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,10.000000");
    EXPECT_EQ(lines.at(kFirstLayerLine + 4),
              "1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,3");
}

TEST(StragDatText, TheRightmostCellOfAnElementCounts) {
    StragTestCase c = TwoLayerCase();
    c.target.AddColumn();
    c.target.SetElementCells(3, 0, "Si 0.25");
    c.elements = CollectElements(c.target);
    EXPECT_EQ(Line(c, kFirstLayerLine).substr(0, 14), "0.2500,2.0000,");
}

TEST(LayerRuler, SixtyThreeCharactersThenTheDiffusionValue) {
    struct Case {
        bool last;
        double diffusion;
        const char* expected;
    };
    const Case cases[] = {
        {false, 0.0, "------+------+------+------+------+------+------+------+------+--    0.00\n"},
        {true, 12.5, "END --+------+------+------+------+------+------+------+------+--   12.50\n"},
        {true, 1234.567,
         "END --+------+------+------+------+------+------+------+------+-- 1234.57\n"},
    };
    for (const Case& test : cases) {
        const std::string ruler = LayerRuler(test.last, test.diffusion);
        EXPECT_EQ(ruler, test.expected);
        EXPECT_EQ(ruler.find("-- ", 62), 63u);
    }
}

TEST(StragDatText, MassFieldIsAStarOrAMassTheEngineReads) {
    struct Case {
        const char* mass;
        const char* field;  // empty: refused
    };
    const Case cases[] = {
        {"*", "     *,"},
        {" * ", "     *,"},
        {"28", "    28,"},
        {"+28.5", "  28.5,"},
        {"27.9769265", "27.9769265,"},
        {"abc", ""},
        {"-28", ""},
    };
    for (const Case& test : cases) {
        StragTestCase c = TwoLayerCase();
        testing::SetListValue(c.target, ElementList::MassList, "Si", test.mass);
        if (std::string(test.field).empty()) {
            EXPECT_THROW(Text(c), ValueError) << test.mass;
            continue;
        }
        const std::string line = Line(c, kZLine + 1);
        EXPECT_EQ(line.substr(0, line.find(',') + 1), test.field) << test.mass;
    }
}

TEST(StragDatText, AnElementNameWithoutElementSymbolIsRefused) {
    StragTestCase c = TwoLayerCase();
    c.elements = {"Si", "Qq"};
    EXPECT_THROW(Text(c), ValueError);
}

TEST(StragDatText, ASmallSolidAngleKeepsItsDigits) {
    StragTestCase c = TwoLayerCase();
    c.parameters.Text(MainEdit::SolidAngle) = "0.0123";  // msr
    const std::vector<std::string> lines = Lines(Text(c));
    EXPECT_EQ(lines.at(lines.size() - 3).substr(0, 20), "10.000000, 1.23e-05,");
}

TEST(StragDatText, MainWindowValuesThatAreNotNumbersAreNamed) {
    struct Case {
        MainEdit edit;
        const char* text;
        const char* label;
    };
    const Case cases[] = {
        {MainEdit::Energy, "1500 keV", "Incident Energy"},
        {MainEdit::Z1Number, "2.5", "Z1"},
        {MainEdit::Z1Mass, "", "ion Mass"},
        {MainEdit::Theta2, "ten", "Exit Angle"},
        {MainEdit::SystemResolution, "13,0", "System Energy Resolution"},
        {MainEdit::BohrRatio, "x", "Bohr straggling ratio"},
        {MainEdit::EmgRatio, "x", "EMG ratio"},
        {MainEdit::EditFraction, "x", "Ion Fraction"},
        {MainEdit::SolidAngle, "x", "Solid Angle"},
        {MainEdit::PileupFraction, "x", "pileup fraction"},
    };
    for (const Case& test : cases) {
        StragTestCase c = TwoLayerCase();
        c.parameters.Text(test.edit) = test.text;
        try {
            Text(c);
            ADD_FAILURE() << test.label << " '" << test.text << "' was written";
        } catch (const ValueError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(test.label), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("'") + test.text + "'"), std::string::npos)
                << message;
        }
    }
}

TEST(StragDatText, ValuesOfTheUnusedStragglingModelAreNotNeeded) {
    StragTestCase c = TwoLayerCase();
    c.parameters.Text(MainEdit::LindhardSharffRatio) = "not used";
    EXPECT_NO_THROW(Text(c));
    c.parameters.straggling = StragglingModel::LindhardScharff;
    c.parameters.Text(MainEdit::LindhardSharffRatio) = "1.2";
    const std::vector<std::string> lines = Lines(Text(c));
    EXPECT_EQ(lines.at(lines.size() - 5).substr(0, 12), "0, 1.2, 1.0 ");
}

TEST(WriteStragDat, ARefusedValueLeavesTheOldFileAsItWas) {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "strag.dat";
    testing::WriteFile(path, "the previous input\n");
    StragTestCase c = TwoLayerCase();
    c.parameters.Text(MainEdit::PileupFraction) = "x";  // the last line of the file
    EXPECT_THROW(WriteStragDat(path, {c.parameters, c.target, c.plan, c.elements}), ValueError);
    EXPECT_EQ(testing::ReadFile(path), "the previous input\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(WriteStragDat, WritesTheWholeText) {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "strag.dat";
    testing::WriteFile(path, "the previous input\n");
    const StragTestCase c = TwoLayerCase();
    WriteStragDat(path, {c.parameters, c.target, c.plan, c.elements});
    EXPECT_EQ(testing::ReadFile(path), Text(c));
}

TEST(WriteStragDat, AFolderThatCannotTakeTheFileIsReported) {
    testing::TempFolder folder;
    const StragTestCase c = TwoLayerCase();
    EXPECT_THROW(WriteStragDat(folder / "missing" / "strag.dat",
                               {c.parameters, c.target, c.plan, c.elements}),
                 std::filesystem::filesystem_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace korvane
