#include "engine/physics/xray_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::stop_lines;

XrayLineTable table_from(const std::string& text) {
    std::istringstream input(text);
    return read_binding_energies(input, "EBinding.dat");
}

// 22 header lines, then the given element lines, then plain lines for the
// rest of the 92 elements.
std::string binding_file(const std::vector<std::string>& first_lines) {
    std::string text;
    for (int line = 0; line < 22; ++line) text += "# header\n";
    for (const auto& line : first_lines) text += line + "\n";
    for (int z = static_cast<int>(first_lines.size()) + 1; z <= 92; ++z)
        text += std::to_string(z) + " Xx\n";
    return text;
}

TEST(XrayLines, LinesDependOnTheWordCount) {
    // Copper's edges (eV): K 8978.9, L2 951.0, L3 931.1, M3 75.1, M4 1.6, M5 1.6.
    const XrayLineTable table = table_from(binding_file({
        "1 H 13.6",                                           // 3 words: no lines
        "2 He 24.6 0.0",                                      // 4 words: no lines
        "3 Li 8978.9 951.0 931.1 75.1",                       // 6 words: Ka1, Ka2
        "4 Be 8978.9 951.0 931.1 75.1 1.6 1.6 0",             // 9 words: and Kb1
        "5 B 8978.9, 951.0, 931.1, 75.1, 1.6, 1.6, 0, 0, 0",  // 11 words: and La1, Lb1
        "6 C 8978.9 951.0 931.1 75.1 1.6 1.6 0 0",            // 8 words: none
    }));

    const XrayElement& none = table.of_z(1);
    EXPECT_EQ(none.word_count, 3);
    EXPECT_EQ(none.line_count, 0);
    EXPECT_DOUBLE_EQ(none.binding(Shell::k), 13.6);
    EXPECT_EQ(none.symbol, "H");
    EXPECT_EQ(table.of_z(2).line_count, 0);

    const XrayElement& k_alpha = table.of_z(3);
    ASSERT_EQ(k_alpha.line_count, 2);
    EXPECT_NEAR(k_alpha.line(XrayLine::ka1), 8978.9 - 931.1, 1e-9);
    EXPECT_NEAR(k_alpha.line(XrayLine::ka2), 8978.9 - 951.0, 1e-9);
    EXPECT_DOUBLE_EQ(k_alpha.line(XrayLine::kb1), 0.0);

    const XrayElement& k_beta = table.of_z(4);
    ASSERT_EQ(k_beta.line_count, 3);
    EXPECT_NEAR(k_beta.line(XrayLine::kb1), 8978.9 - 75.1, 1e-9);

    const XrayElement& all = table.of_z(5);
    ASSERT_EQ(all.line_count, 5);
    EXPECT_EQ(all.symbol, "B");
    EXPECT_NEAR(all.line(XrayLine::la1), 931.1 - 1.6, 1e-9);
    EXPECT_NEAR(all.line(XrayLine::lb1), 951.0 - 1.6, 1e-9);
    EXPECT_DOUBLE_EQ(all.binding(Shell::m5), 1.6);

    EXPECT_EQ(table.of_z(6).line_count, 0);
    EXPECT_EQ(table.of_z(92).word_count, 2);
}

TEST(XrayLines, FaultyAndMissingFiles) {
    // K, L2 and L3 must be numbers; M3 to M5 go through the engine's reader.
    EXPECT_EQ(
        stop_lines([] { table_from(binding_file({"1 H 13.6 abc 0 0 0 0 0 0 0"})); }),
        (std::vector<std::string>{"Error! \"abc\" is not a number in EBinding.dat, line 23"}));
    EXPECT_DOUBLE_EQ(
        table_from(binding_file({"1 H 13.6 0 0 abc 0 0 0 0 0"})).of_z(1).binding(Shell::m3), -1.0);

    std::string short_file = binding_file({});
    short_file.resize(short_file.size() / 2);
    const auto lines = stop_lines([&] { table_from(short_file); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("EBinding.dat ends too early"), std::string::npos);

    const DataFileLocator nowhere({std::filesystem::path("/nonexistent-folder")});
    bool waits = false;
    EXPECT_EQ(stop_lines([&] { read_binding_energies(nowhere); }, &waits),
              (std::vector<std::string>{"Cannot open file  EBinding.dat"}));
    EXPECT_TRUE(waits);
}

// The table shipped in data/ against the characteristic line energies
// measured by Bearden (Rev. Mod. Phys. 39, 78 (1967)), in eV.
TEST(XrayLines, ShippedTableGivesKnownLineEnergies) {
    std::ifstream file(std::filesystem::path(KORVANE_SOURCE_DIR) / "data/EBinding.dat");
    ASSERT_TRUE(file) << "data/EBinding.dat is missing";
    const XrayLineTable table = read_binding_energies(file, "EBinding.dat");

    const XrayElement& copper = table.of_z(29);
    EXPECT_EQ(copper.symbol, "Cu");
    EXPECT_DOUBLE_EQ(copper.binding(Shell::k), 8978.9);
    ASSERT_EQ(copper.line_count, 5);
    EXPECT_NEAR(copper.line(XrayLine::ka1), 8047.78, 1.0);
    EXPECT_NEAR(copper.line(XrayLine::ka2), 8027.83, 1.0);
    EXPECT_NEAR(copper.line(XrayLine::kb1), 8905.29, 1.0);

    const XrayElement& gold = table.of_z(79);
    ASSERT_EQ(gold.line_count, 5);
    EXPECT_NEAR(gold.line(XrayLine::ka1), 68803.7, 5.0);
    EXPECT_NEAR(gold.line(XrayLine::la1), 9713.3, 1.0);
    EXPECT_NEAR(gold.line(XrayLine::lb1), 11442.3, 1.0);

    EXPECT_EQ(table.of_z(1).line_count, 0);  // hydrogen has no lines
    EXPECT_EQ(table.of_z(92).symbol, "U");
}

}  // namespace
}  // namespace sintrel
