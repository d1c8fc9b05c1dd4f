// Bad numbers in an engine input file: each case is the bundled RBS example
// (2 MeV He on gold on silicon) with one line changed. Every case must stop
// the reading with one message that names the file, the line and the field,
// where the engine once read on (a word that is no number read as -1) or
// crashed later (1E307 keV, a cut-off of 1E-305 keV, Z1 = 1E10).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/detector_lines_reader.h"
#include "engine/diffusion_values.h"
#include "engine/free_format_reader.h"
#include "engine/header_lines_reader.h"
#include "engine/input_reader.h"
#include "engine/layer_table_reader.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::lines_of;
using testing::read_file;
using testing::stop_lines;
using testing::write_file;

// Reads the bundled RBS example anew on each call and splits it into lines, so each case edits its
// own copy.
std::vector<std::string> example_lines() {
    return lines_of(read_file(std::string(KORVANE_SOURCE_DIR) + "/examples/rbs-au-si/strag.dat"));
}

// Every line, the last included, gets a newline, so the reader sees only complete lines.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The example with line `line_number` (1-based) replaced.
std::string example_with(int line_number, const std::string& replacement) {
    std::vector<std::string> lines = example_lines();
    // at() throws for a number past the end of the example instead of writing outside the vector.
    lines.at(line_number - 1) = replacement;
    return joined(lines);
}

// Reads the whole file the way the engine does, with the header lines read
// by the checking header reader.
void read_all(const std::string& text, const RunContext& context, EngineState& state) {
    // One reader passes through the text once, so the four steps must keep this order. The
    // diffusion values are resolved from the slabs that the layer table has just filled.
    std::istringstream in(text);
    FreeFormatReader reader(in, "strag.dat");
    read_header_lines(reader, state);
    read_layer_table(reader, state.columns, state.slabs, context.log);
    resolve_diffusion_values(state.slabs);
    read_detector_lines(reader, context, state);
}

// One changed line of the example and the text that its stop message must contain.
struct BadLine {
    int line_number;
    std::string replacement;
    // Words that are no number are quoted as written, and numbers out of range are printed back,
    // 1e307 as 1e+307.
    std::string field;  // expected in the message, with the line number
};

// Cases on the header lines, all read by read_header_lines through read_all.
const std::vector<BadLine> kHeaderCases = {
    {4, "1e307", "incident energy (keV) = 1e+307"},
    {4, "0", "incident energy (keV) = 0"},
    {4, "abc", "incident energy (keV) \"abc\" is not a number"},
    {5, "1e10, 4.002603", "projectile Z1 = 1e+10"},
    {5, "0, 4.002603", "projectile Z1 = 0"},
    {5, "2, -4", "projectile mass M1 (amu) = -4"},
    {5, "2, abc", "projectile mass M1 (amu) \"abc\" is not a number"},
    {15, "79, 1e10, 0, 0, 0, 0, 0, 0, 0, 0,", "Element column 2 has Z = 1e+10"},
    {15, "0.5, 14, 0, 0, 0, 0, 0, 0, 0, 0,", "Element column 1 has Z = 0.5"},
    {15, "79, 14, -3, 0, 0, 0, 0, 0, 0, 0,", "Element column 3 has Z = -3"},
    {15, "79, 14, 0, 0, 0, 0, 0, 0, 0, x,", "Z of element column 10 \"x\" is not a number"},
    {16, "*, abc, *, *, *, *, *, *, *, *,", "mass of element column 2 \"abc\" is not a number"},
    {16, "*, -28, *, *, *, *, *, *, *, *,", "mass of element column 2 = -28"},
    {17, "1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1,", "equilibrium ion fraction of element column 1 = 1.5"},
    {18, "1, 1, 1, 1, 1, 1, 1, 1, 1, -1,", "initial ion fraction of element column 10 = -1"},
    {19, "-0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2,",
     "electron capture cross section of element column 1 = -0.2"},
    {20, "0.5, x, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5,",
     "charge exchange region of element column 2 \"x\" is not a number"},
    {22, "1, -1, 1, 1, 1, 1, 1, 1, 1, 1,", "stopping power coefficient of element column 2 = -1"},
    {23, "1, 1, 1e31, 1, 1, 1, 1, 1, 1, 1,", "straggling coefficient of element column 3 = 1e+31"},
};

// Cases from the layer table to the detector lines, read through read_input from a strag.dat file.
// For a graded composition such as 0.2-x, only the failing part after the dash is quoted, and a
// composition row of all zeros is refused as a whole.
const std::vector<BadLine> kLayerAndDetectorCases = {
    {25, "1.0000,0,0,0,0,0,0,0,0,0,abc", "thickness (1E15 atoms/cm2) \"abc\" is not a number"},
    {25, "1.0000,0,0,0,0,0,0,0,0,0,-5", "thickness (1E15 atoms/cm2) = -5"},
    {25, "1.0000,0,0,0,0,0,0,0,0,0,1e9", "thickness (1E15 atoms/cm2) = 1e+09"},
    {25, "abc,0,0,0,0,0,0,0,0,0,5", "composition of element column 1 \"abc\" is not a number"},
    {25, "0.5abc,0,0,0,0,0,0,0,0,0,5",
     "composition of element column 1 \"0.5abc\" is not a number"},
    {25, "0.2-x,0,0,0,0,0,0,0,0,0,5", "composition of element column 1 \"x\" is not a number"},
    {29, "0,0,0,0,0,0,0,0,0,0,10", "compositions of the layer add up to 0"},
    {26, "1,1,1,1,1,1,1,1,1,1,abc", "number of slabs \"abc\" is not a number"},
    {26, "y,1,1,1,1,1,1,1,1,1,20", "close-encounter probability of element column 1 \"y\""},
    {27, "1,1,1,1,1,1,1,1,1,1,0", "density (g/cm3) = 0"},
    {27, "1,1,1,1,1,1,1,1,1,1,1e5", "density (g/cm3) = 1e+05"},
    {27, "-1,1,1,1,1,1,1,1,1,1,19.32", "asymmetry factor of element column 1 = -1"},
    {28, "------+------+--    1e9", "diffusion length (1E15 atoms/cm2) = 1e+09"},
    {28, "------+------+--    -3", "diffusion length (1E15 atoms/cm2) = -3"},
    {28, "------+------+--    abc", "diffusion length (1E15 atoms/cm2) \"abc\" is not a number"},
    {33, " 0.00, 1e307,  Incident and Emergent", "emergent angle (deg) = 1e+307"},
    {33, " abc, 10.00,  Incident and Emergent", "incident angle (deg) \"abc\" is not a number"},
    {35, " -18,  System Energy Resolution", "RBS resolution (keV) = -18"},
    {36, " 0, 0, 1, keV/channel", "keV/channel = 0"},
    {36, " 2.0, 1e10, 1, keV/channel", "offset channel = 1e+10"},
    {36, " 2.0, 0, 1e300, keV/channel", "automatic offset flag = 1e+300"},
    {38, " 2,  dE/E", "resolution dE/E = 2"},
    {43, " -10,  ns / channel", "ns / channel = -10"},
    {44, " abc,  Flight Pass", "flight path (mm) \"abc\" is not a number"},
    {46, " -0.5,  Minimum distance", "minimum distance between layers (A) = -0.5"},
    {49, "1e-305,  Cut Off Energy (keV)", "cut-off energy (keV) = 1e-305"},
    {49, "0,  Cut Off Energy (keV)", "cut-off energy (keV) = 0"},
    {49, "1e307,  Cut Off Energy (keV)", "cut-off energy (keV) = 1e+307"},
    {50, "abc, 1.0, 1.0 straggling", "straggling model \"abc\" is not a number"},
    {50, "1e10, 1.0, 1.0 straggling", "straggling model = 1e+10"},
    {50, "0, -1.0, 1.0 straggling", "straggling ratio = -1"},
    {51, "-1.0,  Stopping Power Coefficient", "stopping power coefficient = -1"},
    {52, "-10, 0.002, 1,  Dose", "dose (uC) = -10"},
    {52, "10, 20, 1,  Dose", "solid angle (sr) = 20"},
    {52, "10, 0.002, -1,  Dose", "detection efficiency = -1"},
    {53, "-176, 19.5, Length", "distance sample-detector (mm) = -176"},
    {54, "-2.3, pileup fraction", "pile-up fraction = -2.3"},
};

// A stop must give exactly one line. That line starts with "Input Error! ", holds the field text,
// and has a "(strag.dat, line N)" tag naming the changed line.
void expect_stop_naming_line(const std::vector<std::string>& lines, const BadLine& bad) {
    ASSERT_EQ(lines.size(), 1u) << bad.replacement;
    // rfind starting at position 0 checks only whether the line begins with the prefix.
    EXPECT_EQ(lines[0].rfind("Input Error! ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(bad.field), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("(strag.dat, line " + std::to_string(bad.line_number) + ")"),
              std::string::npos)
        << lines[0];
}

// The unchanged example is the baseline and must read through. Its 2 MeV beam is stored in eV as
// 2.0e6, with 420 slabs and a cut-off of 0.2 keV.
TEST(InputLimits, TheExampleItselfReadsWithoutAStop) {
    ContextFixture fixture;
    auto state = make_run_state();
    read_all(joined(example_lines()), fixture.context(), *state);
    EXPECT_DOUBLE_EQ(state->beam.incident_energy_eV, 2.0e6);
    EXPECT_EQ(state->slabs.slab_count, 420);
    EXPECT_DOUBLE_EQ(state->detector.cutoff_energy_keV, 0.2);
}

TEST(InputLimits, EveryBadHeaderValueStopsWithFileLineAndField) {
    // Each case gets a fresh fixture and state, so no value read in one case carries into the
    // next.
    for (const BadLine& bad : kHeaderCases) {
        SCOPED_TRACE("line " + std::to_string(bad.line_number) + ": " + bad.replacement);
        ContextFixture fixture;
        auto state = make_run_state();
        // stop_lines runs the reading and collects the lines of the stop it raises.
        const auto lines = stop_lines([&] {
            read_all(example_with(bad.line_number, bad.replacement), fixture.context(), *state);
        });
        expect_stop_naming_line(lines, bad);
    }
}

// These lines are read by the engine's own input reading; the run stops there.
TEST(InputLimits, EveryBadLayerOrDetectorValueStopsTheInputReading) {
    for (const BadLine& bad : kLayerAndDetectorCases) {
        SCOPED_TRACE("line " + std::to_string(bad.line_number) + ": " + bad.replacement);
        ContextFixture fixture;
        // The changed text is written under the usual name in the fixture folder, where read_input
        // looks for it.
        write_file(fixture.folder() / "strag.dat", example_with(bad.line_number, bad.replacement));
        auto state = make_run_state();
        const auto lines = stop_lines([&] { read_input(fixture.context(), *state); });
        expect_stop_naming_line(lines, bad);
    }
}

TEST(InputLimits, ValuesAtTheEdgesOfTheirRangesAreAccepted) {
    // Each pair is a line of the example and a value right at the edge of its range; reading must
    // not stop.
    const std::vector<std::pair<int, std::string>> edges = {
        {4, "1e6"},                                     // 1 GeV beam
        {5, "92, 238"},                                 // uranium ions
        {17, "1, 0, 1, 1, 1, 1, 1, 1, 1, 1,"},          // fractions 0 and 1
        {25, "1.0000,0,0,0,0,0,0,0,0,0,0"},             // a layer of no thickness
        {28, "------+------+--    1e6"},                // longest diffusion length
        {33, " 0.00, 180,  Incident and Emergent"},     // emergent angle at the range end
        {49, "0.001,  Cut Off Energy (keV)"},           // 1 eV cut-off
        {52, "10, 12.566370614359172, 1,  Dose"},       // 4 pi sr
        {32, "END --+------+------+------+------+--"},  // last ruler without a value
    };
    for (const auto& [line_number, replacement] : edges) {
        SCOPED_TRACE(replacement);
        ContextFixture fixture;
        auto state = make_run_state();
        EXPECT_NO_THROW(
            read_all(example_with(line_number, replacement), fixture.context(), *state));
    }
}

// A word on the last ruler is no diffusion length; it keeps its old reading
// (the value of the last ruler is not used).
TEST(InputLimits, TheLastRulerKeepsItsOldReadingOfWordsThatAreNoNumber) {
    ContextFixture fixture;
    auto state = make_run_state();
    read_all(example_with(32, "END --+------+------+--"), fixture.context(), *state);
    // The word in place of the last ruler's value does not change the layer count: the example
    // still has two layers.
    ASSERT_EQ(state->slabs.layer_count, 2);
    // parse_real("--+------+------+--"): minus sign, then no digit: -1 x -1.
    ASSERT_TRUE(state->slabs.layers[1].ruler_diffusion_1e15_atoms_cm2.has_value());
    EXPECT_DOUBLE_EQ(*state->slabs.layers[1].ruler_diffusion_1e15_atoms_cm2, 1.0);
    // The diffusion lengths of the slabs come from the first ruler only (0).
    EXPECT_DOUBLE_EQ(state->slabs.slabs[419].diffusion_1e15_atoms_cm2, 0.0);
}

// Index 15 is the mass line, and indices 28 and 29 are the second layer's composition line and the
// following line, whose last value becomes 3 slabs.
TEST(InputLimits, ValidValuesReadAsTheyAlwaysDid) {
    // Graded compositions, exponents and a mass word read as before.
    std::vector<std::string> lines = example_lines();
    lines[15] = "*, 28.0, *, *, *, *, *, *, *, *,";
    lines[28] = "0.2-0.8,1E-1,0,0,0,0,0,0,0,0,10.000000";
    lines[29] = "1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,3";
    ContextFixture fixture;
    auto state = make_run_state();
    read_all(joined(lines), fixture.context(), *state);
    EXPECT_EQ(state->columns[1].chosen_mass_amu.value_or(0.0), 28.0);
    const SlabTable& slabs = state->slabs;
    // The first layer keeps its 20 slabs and the changed layer has 3, giving 23 in all. The grade
    // 0.2-0.8 spreads over those 3 with both ends included: 0.2, 0.5, 0.8.
    ASSERT_EQ(slabs.slab_count, 23);
    EXPECT_DOUBLE_EQ(slabs.slabs[20].composition[0], 0.2);
    EXPECT_DOUBLE_EQ(slabs.slabs[21].composition[0], 0.5);
    EXPECT_DOUBLE_EQ(slabs.slabs[22].composition[0], 0.8);
    // 1E-1 in the second column reads as 0.1.
    EXPECT_DOUBLE_EQ(slabs.slabs[22].composition[1], 0.1);
}

// Every bundled input reads the same through the checking header reader as
// through the engine's input reading: the checks change no valid value.
TEST(InputLimits, EveryBundledInputReadsAsTheEngineReadsIt) {
    // Collects every strag.dat under the examples and the golden inputs. At least nine must be
    // found, so the loop cannot pass by running over an empty list.
    const std::string root = KORVANE_SOURCE_DIR;
    std::vector<std::string> inputs;
    for (const char* folder : {"/examples", "/tests/golden/inputs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root + folder)) {
            if (std::filesystem::exists(entry.path() / "strag.dat"))
                inputs.push_back((entry.path() / "strag.dat").string());
        }
    }
    ASSERT_GE(inputs.size(), 9u);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        ContextFixture engine_fixture;
        // read_input reads from the fixture's folder, so the file is copied there; read_all gets
        // the same text directly.
        std::filesystem::copy_file(input, engine_fixture.folder() / "strag.dat");
        auto engine_state = make_run_state();
        read_input(engine_fixture.context(), *engine_state);

        ContextFixture fixture;
        auto state = make_run_state();
        read_all(read_file(input), fixture.context(), *state);

        // Exact equality, with no tolerance: the two readings must give the same values bit for
        // bit.
        EXPECT_EQ(state->beam.incident_energy_eV, engine_state->beam.incident_energy_eV);
        EXPECT_EQ(state->beam.z1, engine_state->beam.z1);
        EXPECT_EQ(state->beam.m1_amu, engine_state->beam.m1_amu);
        EXPECT_EQ(state->options.mode, engine_state->options.mode);
        // All kMaxColumns columns are compared, unused ones included.
        for (int column = 0; column < kMaxColumns; ++column) {
            const ElementColumn& mine = state->columns[column];
            const ElementColumn& theirs = engine_state->columns[column];
            EXPECT_EQ(mine.z, theirs.z) << column;
            EXPECT_EQ(mine.chosen_mass_amu, theirs.chosen_mass_amu) << column;
            EXPECT_EQ(mine.equilibrium_ion_fraction, theirs.equilibrium_ion_fraction) << column;
            EXPECT_EQ(mine.initial_ion_fraction, theirs.initial_ion_fraction) << column;
            EXPECT_EQ(mine.capture_cross_section_1e15_cm2, theirs.capture_cross_section_1e15_cm2)
                << column;
            EXPECT_EQ(mine.exchange_region_1e15_atoms_cm2, theirs.exchange_region_1e15_atoms_cm2)
                << column;
            EXPECT_EQ(mine.stopping_coefficient, theirs.stopping_coefficient) << column;
            EXPECT_EQ(mine.straggling_coefficient, theirs.straggling_coefficient) << column;
        }
        EXPECT_EQ(state->slabs.slab_count, engine_state->slabs.slab_count);
        EXPECT_EQ(state->detector.cutoff_energy_keV, engine_state->detector.cutoff_energy_keV);
    }
}

}  // namespace
}  // namespace sintrel
