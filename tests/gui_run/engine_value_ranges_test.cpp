#include "gui/run/engine_value_ranges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_limits.h"
#include "engine/engine_state.h"
#include "engine/input_reader.h"
#include "engine/run_context.h"
#include "gui/model/number_text.h"
#include "gui/run/run_input_builder.h"
#include "gui/run/strag_dat_writer.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/strag_test_target.h"

namespace korvane {
namespace {

using testing::SetListValue;
using testing::StragTestCase;
using testing::TwoLayerCase;

std::string Text(const StragTestCase& c) {
    return StragDatText({c.parameters, c.target, c.plan, c.elements});
}

// The message of the ValueError the call throws, or "accepted".
std::string Refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const ValueError& error) {
        return error.what();
    }
    return "accepted";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

struct Mutation {
    const char* what;
    std::function<void(StragTestCase&)> change;
    std::vector<std::string> named;  // words the message must hold
    // The check where the value is typed, for the values the windows check
    // as they are typed.
    std::function<std::optional<std::string>(const StragTestCase&)> typed = {};
};

// Values the engine's reader refuses (engine/input_limits.h), one at a time
// in the two-layer target, each in the place the user types it.
std::vector<Mutation> OutOfRange() {
    auto main = [](MainEdit edit, std::string text) {
        return [edit, text](StragTestCase& c) { c.parameters.Text(edit) = text; };
    };
    auto typed = [](MainEdit edit) {
        return [edit](const StragTestCase& c) { return MainEditRangeProblem(c.parameters, edit); };
    };
    return {
        {"energy 1e307",
         main(MainEdit::Energy, "1e307"),
         {"Incident Energy", "1e307"},
         typed(MainEdit::Energy)},
        {"energy 0",
         main(MainEdit::Energy, "0"),
         {"Incident Energy", "above 0"},
         typed(MainEdit::Energy)},
        {"Z1 93", main(MainEdit::Z1Number, "93"), {"Z1", "93"}, typed(MainEdit::Z1Number)},
        {"mass 301", main(MainEdit::Z1Mass, "301"), {"ion Mass"}, typed(MainEdit::Z1Mass)},
        {"angle 200",
         main(MainEdit::Theta1, "200"),
         {"Incident Angle", "-180 to 180"},
         typed(MainEdit::Theta1)},
        {"keV/channel 0",
         main(MainEdit::KeVPerChannel, "0"),
         {"keV/Channel"},
         typed(MainEdit::KeVPerChannel)},
        // Six decimals make 4e-7 keV a width of 0.
        {"keV/channel 4e-7",
         main(MainEdit::KeVPerChannel, "4e-7"),
         {"keV/Channel", "4e-7"},
         typed(MainEdit::KeVPerChannel)},
        {"offset 2e6",
         main(MainEdit::OffsetChannel, "2e6"),
         {"Offset Channel"},
         typed(MainEdit::OffsetChannel)},
        {"dE/E 1.5",
         main(MainEdit::MeisResolution, "1.5"),
         {"dE/E"},
         typed(MainEdit::MeisResolution)},
        // The EMG shape needs a tail: a ratio of 0 is refused by the engine.
        {"EMG ratio 0 with the EMG shape",
         [](StragTestCase& c) {
             c.parameters.shape = PeakShape::Emg;
             c.parameters.Text(MainEdit::EmgRatio) = "00";
         },
         {"EMG ratio", "above 0"},
         typed(MainEdit::EmgRatio)},
        {"dose -1", main(MainEdit::TotalCurrent, "-1"), {"dose Q"}, typed(MainEdit::TotalCurrent)},
        // 20 sr is more than the whole sphere; the range is told in msr.
        {"solid angle",
         main(MainEdit::SolidAngle, "20000"),
         {"Solid Angle", "12566.3706143592"},
         typed(MainEdit::SolidAngle)},
        {"diameter -2",
         main(MainEdit::DetectorDiameter, "-2"),
         {"detector Diameter"},
         typed(MainEdit::DetectorDiameter)},
        {"pile-up 1e31",
         main(MainEdit::PileupFraction, "1e31"),
         {"pileup fraction"},
         typed(MainEdit::PileupFraction)},
        {"fraction 1.5",
         main(MainEdit::EditFraction, "1.5"),
         {"Ion Fraction F"},
         typed(MainEdit::EditFraction)},
        {"initial fraction",
         [](StragTestCase& c) { SetListValue(c.target, ElementList::ChExcIni, "O", "1.5"); },
         {"initial charge fraction of O"}},
        {"isotope mass",
         [](StragTestCase& c) { SetListValue(c.target, ElementList::MassList, "Si", "400"); },
         {"isotope mass of Si"}},
        {"density 200",
         [](StragTestCase& c) { c.target.Thickness(0).density_g_cm3 = "200"; },
         {"Layer 1", "density"},
         [](const StragTestCase& c) {
             return DensityRangeProblem(0, c.target.Thickness(0).density_g_cm3);
         }},
        {"diffusion 1e9",
         [](StragTestCase& c) { c.target.SetDiffusion(1, "1e9"); },
         {"Layer 2", "diffusion", "1e9"},
         [](const StragTestCase& c) { return DiffusionRangeProblem(1, c.target.Diffusion(1)); }},
        // A hyphen joins the points of a gradient, so cells hold no negative
        // number; 1E31 is beyond the engine's ceiling of 1E30.
        {"PCL 1e31",
         [](StragTestCase& c) { c.target.SetCell(ElementGrid::Pcl, 2, 0, "O 1e31"); },
         {"Layer 1", "close-encounter probability (PCL) of O"}},
        {"gradient to 1e31",
         [](StragTestCase& c) { c.target.SetCell(ElementGrid::Composition, 2, 1, "O 1.0-1e31"); },
         {"Layer 2", "composition of O", "1.0-1e31"}},
        {"slab thickness",
         [](StragTestCase& c) { c.plan.layers[0].slab_thickness = 2e8; },
         {"Layer 1", "slab thickness"}},
    };
}

TEST(EngineValueRanges, AValueTheEngineRefusesIsRefusedWhereItIsTyped) {
    for (const Mutation& m : OutOfRange()) {
        StragTestCase c = TwoLayerCase();
        m.change(c);
        const std::string written = Refusal([&] { Text(c); });
        const std::string built = Refusal([&] {
            BuildRunInput({c.parameters, c.target, c.plan, c.elements});
        });
        for (const std::string& word : m.named) {
            EXPECT_NE(written.find(word), std::string::npos) << m.what << ": " << written;
            EXPECT_NE(built.find(word), std::string::npos) << m.what << ": " << built;
        }
        if (!m.typed) continue;
        // Told as it is typed, in the same words without the run's opening.
        const std::optional<std::string> told = m.typed(c);
        ASSERT_TRUE(told) << m.what;
        EXPECT_NE(written.find(*told), std::string::npos) << m.what << ": " << *told;
        EXPECT_EQ(told->find("cannot be written"), std::string::npos) << *told;
        // The same field of the unchanged case is within range.
        EXPECT_EQ(m.typed(TwoLayerCase()), std::nullopt) << m.what;
    }
}

// Where a value is typed, a text that is no number yet (on the way to one)
// and a value the engine input does not carry are not told of.
TEST(EngineValueRanges, TypedChecksPassWhatTheEngineInputDoesNotCarry) {
    StragTestCase c = TwoLayerCase();
    c.parameters.Text(MainEdit::Energy) = "1e";
    EXPECT_EQ(MainEditRangeProblem(c.parameters, MainEdit::Energy), std::nullopt);
    c.parameters.Text(MainEdit::Note) = "-1e999";
    EXPECT_EQ(MainEditRangeProblem(c.parameters, MainEdit::Note), std::nullopt);
    // Only the ratio of the chosen straggling model is written.
    c.parameters.straggling = StragglingModel::LindhardScharff;
    c.parameters.Text(MainEdit::BohrRatio) = "-3";
    EXPECT_EQ(MainEditRangeProblem(c.parameters, MainEdit::BohrRatio), std::nullopt);
    c.parameters.straggling = StragglingModel::BohrRatio;
    EXPECT_NE(MainEditRangeProblem(c.parameters, MainEdit::BohrRatio), std::nullopt);
    // A ratio of 0 is refused only with the EMG shape, which uses it.
    c.parameters.shape = PeakShape::Gaussian;
    c.parameters.Text(MainEdit::EmgRatio) = "0";
    EXPECT_EQ(MainEditRangeProblem(c.parameters, MainEdit::EmgRatio), std::nullopt);
    c.parameters.shape = PeakShape::Emg;
    EXPECT_NE(MainEditRangeProblem(c.parameters, MainEdit::EmgRatio), std::nullopt);
    EXPECT_EQ(DiffusionRangeProblem(0, ""), std::nullopt);
    EXPECT_EQ(DensityRangeProblem(0, "2.33"), std::nullopt);
}

// The bounds themselves are accepted, by this check and by the engine's
// reader of the file written.
TEST(EngineValueRanges, ValuesAtTheEnginesBoundsAreWrittenAndRead) {
    StragTestCase c = TwoLayerCase();
    MainParameters& p = c.parameters;
    p.Text(MainEdit::Energy) = "1000000";
    p.Text(MainEdit::Theta1) = "-180";
    p.Text(MainEdit::Theta2) = "180";
    p.Text(MainEdit::SolidAngle) = "12566";  // msr, just below 4 pi sr
    p.Text(MainEdit::EditFraction) = "1";
    p.Text(MainEdit::Z1Mass) = "300";
    c.target.Thickness(0).density_g_cm3 = "100";
    c.target.SetDiffusion(0, "1000000");
    c.plan.layers[1].slab_thickness = 1e8;

    testing::TempFolder folder;
    WriteStragDat(folder / "strag.dat", {c.parameters, c.target, c.plan, c.elements});
    std::ostringstream log;
    std::istringstream keys;
    const sintrel::RunContext context{
        log, keys, folder.Path(),
        sintrel::DataFileLocator(
            {folder.Path(), std::filesystem::path(KORVANE_PROGRAM_DIR) / "data"})};
    auto state = sintrel::make_run_state();
    sintrel::read_input(context, *state);
    EXPECT_DOUBLE_EQ(state->beam.incident_energy_eV, 1.0e9);
    EXPECT_DOUBLE_EQ(state->slabs.slabs[0].density_g_cm3, 100.0);
    EXPECT_DOUBLE_EQ(state->beam.m1_amu, 300.0);
}

// A value within range whose text is longer than the engine reads of a line.
TEST(EngineInputLines, ATypedTextTooLongForTheEnginesLineIsRefused) {
    StragTestCase c = TwoLayerCase();
    c.parameters.Text(MainEdit::Energy) = "1500." + std::string(250, '0');
    const std::string written = Refusal([&] { Text(c); });
    EXPECT_NE(written.find("Incident Energy"), std::string::npos) << written;
    EXPECT_NE(written.find("255 characters"), std::string::npos) << written;
    EXPECT_NE(Refusal([&] {
                  BuildRunInput({c.parameters, c.target, c.plan, c.elements});
              }),
              "accepted");
}

TEST(EngineInputLines, TenLongAmountsInALayerAreRefusedNamingTheLayer) {
    // Ten elements of 30-character amounts: 10 fields of 31 characters.
    const std::vector<std::string> symbols{"H", "He", "Li", "Be", "B", "C", "N", "O", "F", "Ne"};
    std::vector<std::string> cells;
    for (const std::string& symbol : symbols) {
        cells.push_back(symbol + " 0.1234567890123456789012345678");
    }
    StragTestCase c = TwoLayerCase();
    c.target = testing::MakeTarget({{cells, "100", "2.0", "1"}});
    RebuildElementLists(c.target);
    c.elements = CollectElements(c.target);
    c.plan.layers = {{.slab_thickness = 2.5, .slab_count = 4}};
    c.plan.total_slabs = 4;
    const std::string written = Refusal([&] { Text(c); });
    EXPECT_NE(written.find("Layer 1, its compositions"), std::string::npos) << written;
    EXPECT_NE(written.find("the engine reads only the first 200"), std::string::npos) << written;
}

TEST(EngineInputLines, EveryLineFitsAndAFullLineLosesOnlyItsComment) {
    StragTestCase c = TwoLayerCase();
    // Within range (at most 1E30), but with their comment the line would
    // hold 204 characters.
    c.parameters.Text(MainEdit::LengthSample2Detector) = "1e30";
    c.parameters.Text(MainEdit::DetectorDiameter) = "1e30";
    const std::string text = Text(c);
    std::size_t full_lines = 0;
    for (const std::string& line : Lines(text)) {
        EXPECT_LE(line.size(), static_cast<std::size_t>(sintrel::kInputLineLength)) << line;
        if (line.size() == static_cast<std::size_t>(sintrel::kInputLineLength)) ++full_lines;
    }
    EXPECT_EQ(full_lines, 1u);
    const std::string value = FormatFixed(1e30, 6);
    EXPECT_NE(text.find(value + ", " + value + ", Length between the sample"), std::string::npos);
    // The run input holds the values the file holds.
    const sintrel::RunInput run = BuildRunInput({c.parameters, c.target, c.plan, c.elements});
    EXPECT_EQ(run.detector.sample_detector_distance_mm, 1e30);
    EXPECT_EQ(run.detector.detector_radius_mm, 0.5e30);
}

TEST(EngineInputLines, TheTwoLayerFileIsUnchanged) {
    const std::string expected = testing::ReadFile(std::filesystem::path(KORVANE_TEST_FIXTURES) /
                                                   "gui_run" / "strag_two_layers.dat");
    EXPECT_EQ(Text(TwoLayerCase()), expected);
}

}  // namespace
}  // namespace korvane
