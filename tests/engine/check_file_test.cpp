#include "engine/check_file.h"
#include "engine/derived_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input_reader.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::lines_of;
using testing::read_file;

const std::filesystem::path kExampleInput =
    std::filesystem::path(KORVANE_SOURCE_DIR) / "examples/rbs-au-si/strag.dat";
const std::filesystem::path kGoldenCheckFile =
    std::filesystem::path(KORVANE_TEST_FIXTURES) / "engine/rbs-au-si.strag.chk";

// The check file of the RBS example: 2 MeV He, 20 slabs of Au (5 1E15
// atoms/cm2 each) on 400 slabs of Si (10 each), incident 0 and emergent 10
// degrees, 18 keV resolution, 2 keV/channel, 2 msr, efficiency 1, 10 uC.
std::string example_check_file() {
    testing::ContextFixture fixture;
    std::filesystem::create_directory(fixture.folder() / "spc");  // the depth files go there
    std::filesystem::copy_file(kExampleInput, fixture.folder() / "strag.dat");
    auto state = make_run_state();
    read_input(fixture.context(), *state);
    derive_run_values(*state, fixture.context().log);
    write_check_file(fixture.context(), *state);
    return read_file(fixture.folder() / "strag.chk");
}

// Cuts a line into fields of the given widths.
std::vector<std::string> fields(const std::string& line, const std::vector<int>& widths) {
    std::vector<std::string> result;
    std::size_t pos = 0;
    for (int width : widths) {
        result.push_back(line.substr(pos, width));
        pos += width;
    }
    EXPECT_EQ(pos, line.size()) << "line: '" << line << "'";
    return result;
}

std::vector<int> repeated(std::vector<int> pattern, int times, std::vector<int> tail = {}) {
    std::vector<int> widths;
    for (int i = 0; i < times; ++i) widths.insert(widths.end(), pattern.begin(), pattern.end());
    widths.insert(widths.end(), tail.begin(), tail.end());
    return widths;
}

TEST(CheckFile, ExampleFieldByField) {
    const std::vector<std::string> lines = lines_of(example_check_file());
    constexpr int kSlabs = 420;
    constexpr int kFirstSlabLine = 17;  // 0-based
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kFirstSlabLine + 4 * kSlabs + 18));

    EXPECT_EQ(lines[0], " ********* Key Word Section (MEIS,RBS)**********");
    EXPECT_EQ(
        fields(lines[1], {8, 2, 8, 2, 8, 2, 8, 2, 8, 2, 8, 2, 8}),
        (std::vector<std::string>{"RBS     ", " ,", "MEAN    ", " ,", "SRIM2011", " ,", "COULOMB ",
                                  " ,", "ALL     ", " ,", "SURFACE ", " ,", "LLSON   "}));
    EXPECT_EQ(lines[2], " ***********************************************");
    EXPECT_EQ(lines[3], " 2000");
    EXPECT_EQ(fields(lines[4], {4, 1, 15}),
              (std::vector<std::string>{"   2", ",", "        4.00260"}));
    for (int line = 5; line < 14; ++line) EXPECT_EQ(lines[line], "") << line;

    const auto z_fields = fields(lines[14], repeated({6, 1}, 10));
    EXPECT_EQ(z_fields[0], "    79");
    EXPECT_EQ(z_fields[2], "    14");
    for (int column = 2; column < 10; ++column) EXPECT_EQ(z_fields[2 * column], "     0") << column;
    for (int column = 0; column < 10; ++column) EXPECT_EQ(z_fields[2 * column + 1], ",");
    const auto mass_fields = fields(lines[15], repeated({6, 1}, 10));
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(mass_fields[2 * column], " 0.000");  // "*"
    EXPECT_EQ(lines[16], " -----+------+------+--");

    for (int slab = 0; slab < kSlabs; ++slab) {
        const int line = kFirstSlabLine + 4 * slab;
        const bool gold = slab < 20;
        const auto composition = fields(lines[line], repeated({6, 1}, 10, {8}));
        EXPECT_EQ(composition[0], gold ? "1.0000" : "0.0000") << slab;
        EXPECT_EQ(composition[2], gold ? "0.0000" : "1.0000") << slab;
        EXPECT_EQ(composition[4], "0.0000") << slab;
        EXPECT_EQ(composition[20], gold ? "    5.00" : "   10.00") << slab;
        const auto probability = fields(lines[line + 1], repeated({6, 1}, 10, {3}));
        EXPECT_EQ(probability[0], "1.0000") << slab;
        EXPECT_EQ(probability[18], "1.0000") << slab;
        EXPECT_EQ(probability[20], "  1") << slab;
        const auto asymmetry = fields(lines[line + 2], repeated({6, 1}, 10));
        EXPECT_EQ(asymmetry[0], "1.0000") << slab;
        EXPECT_EQ(asymmetry[19], ",") << slab;
        EXPECT_EQ(lines[line + 3],
                  slab + 1 == kSlabs ? "END --+------+------+--" : " -----+------+------+--")
            << slab;
    }

    const int after = kFirstSlabLine + 4 * kSlabs;
    const std::string angle_text =
        "Incident and Emergent Angles (Deg) with Respect to Surf. Normal";
    EXPECT_EQ(fields(lines[after], {5, 1, 5, 4, static_cast<int>(angle_text.size())}),
              (std::vector<std::string>{"  0.0", ",", " 10.0", "    ", angle_text}));
    EXPECT_EQ(lines[after + 1], " *************  RBS & MEIS Parameter  ************");
    EXPECT_EQ(lines[after + 2], "    18.000    System Energy Resolution ( Omega (keV): RBS) ");
    EXPECT_EQ(fields(lines[after + 3], {8, 1, 5, 1, 3, 4, 36}),
              (std::vector<std::string>{"   2.000", ",", "    0", " ", "  1", "    ",
                                        "keV/channel for RBS , Offset Channel"}));
    EXPECT_EQ(lines[after + 4], " *************  MEIS & SORIS Parameter  **********");
    EXPECT_EQ(lines[after + 5], "    18.000    System Energy Resolution ( dE/E : MEIS) ");
    EXPECT_EQ(lines[after + 6], " 9.3000    Toroidal Voltage (kV)");
    EXPECT_EQ(lines[after + 7],
              "   0.15890000    Toroidal Voltage(kV)/Particle Energy(keV)  at 256 Channel");
    EXPECT_EQ(lines[after + 8], " *************  CAICISS Parameter  ***************");
    // Effective resolution (18 keV in RBS mode) times 10 ns per channel.
    EXPECT_EQ(lines[after + 9], "   180.000     System Energy Resolution ( ns : CAICISS )");
    EXPECT_EQ(lines[after + 10], "10.0000    ns / channel");
    EXPECT_EQ(lines[after + 11], " 710.00000000     Flight Path Length");
    EXPECT_EQ(lines[after + 12], " *************************************************");
    EXPECT_EQ(lines[after + 13], "     0.200    Cut Off Energy (keV)");
    EXPECT_EQ(lines[after + 14],
              " 0, 1.000    0 :  Linhard Sharf  ,  1: Bohr & Ratio( Ratio * Omega_b **2)");
    EXPECT_EQ(lines[after + 15], "  1.000    Stopping Power Coefficient");
    // 10 uC / 1.602E-19 C x 1E-9 x efficiency 1 x 0.002 sr = 124.8439.
    EXPECT_EQ(lines[after + 16], "124.8439    Yield Normalize Factor");
    EXPECT_EQ(lines[after + 17], "NULL                              Read File");
}

TEST(CheckFile, MatchesTheReviewedGoldenFile) {
    const std::string written = example_check_file();
    if (std::getenv("KORVANE_UPDATE_GOLDEN") != nullptr)
        testing::write_file(kGoldenCheckFile, written);
    const std::vector<std::string> expected = lines_of(read_file(kGoldenCheckFile));
    const std::vector<std::string> actual = lines_of(written);
    ASSERT_FALSE(expected.empty()) << "missing " << kGoldenCheckFile;
    for (std::size_t line = 0; line < std::max(expected.size(), actual.size()); ++line) {
        const std::string want = line < expected.size() ? expected[line] : "<none>";
        const std::string got = line < actual.size() ? actual[line] : "<none>";
        ASSERT_EQ(got, want)
            << "first difference at line " << line + 1
            << " (KORVANE_UPDATE_GOLDEN=1 rewrites the golden file after a review)";
    }
}

TEST(CheckFile, WideValuesGrowTheirFieldInsteadOfAsterisks) {
    auto state = make_run_state();
    state->slabs.slab_count = 1;
    state->slabs.slabs[0].thickness_atoms_cm2 = 123456789.0e15;  // far beyond F8.2
    state->sub_angles.entries[0].yield_factor = 1.0e7;           // beyond F8.4
    std::ostringstream out;
    write_check_lines(*state, out);
    const std::string text = out.str();
    EXPECT_NE(text.find(",123456789.00\n"), std::string::npos);
    EXPECT_NE(text.find("10000000.0000    Yield Normalize Factor"), std::string::npos);
}

}  // namespace
}  // namespace sintrel
