#include "gui/results/file_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

using Names = std::vector<std::string>;

TEST(FileKeys, TwoDigitsOfZAndALetterWhenAnElementFillsSeveralColumns) {
    struct Case {
        Names names;
        Names keys;
    };
    const Case cases[] = {
        {{"Si_a", "Si_b", "Si_c", "O"}, {"14a", "14b", "14c", "08"}},
        {{"O"}, {"08"}},
        {{"O", "Hf"}, {"08", "72"}},
        // The letters follow list order, wherever the names stand.
        {{"Si", "O", "Si_x"}, {"14a", "08", "14b"}},
        {{"O_1", "O_2"}, {"08a", "08b"}},
        {{"H"}, {"01"}},
        {{"Lr"}, {"103"}},
        // A base that is no element symbol gives 00.
        {{"Xx", "Si"}, {"00", "14"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FileKeys(c.names), c.keys);
}

TEST(NameBase, UpToTheFirstUnderscore) {
    EXPECT_EQ(NameBase("Si_a"), "Si");
    EXPECT_EQ(NameBase("Si"), "Si");
    EXPECT_EQ(NameBase("Si_a_b"), "Si");
    EXPECT_EQ(NameBase("_a"), "");
}

}  // namespace
}  // namespace korvane
