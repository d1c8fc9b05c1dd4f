// The two small text files of a golden case: its tolerance and its inputs.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/golden-compare/golden_case.h"
#include "tools/golden-compare/tolerance.h"

namespace korvane::golden {
namespace {

TEST(GoldenToleranceFile, ReadsTheThreeAllowancesWithComments) {
    const Tolerance tolerance = parse_tolerance_text(
        "# rounding only\nrelative 1e-6   # of the larger value\n\nabsolute 0.5\nlast_place_units "
        "2\n",
        "tolerance.txt");
    EXPECT_DOUBLE_EQ(tolerance.relative, 1e-6);
    EXPECT_DOUBLE_EQ(tolerance.absolute, 0.5);
    EXPECT_DOUBLE_EQ(tolerance.last_place_units, 2.0);
}

TEST(GoldenToleranceFile, RejectsIncompleteOrMalformedFilesNamingTheLine) {
    struct Case {
        std::string text;
        std::string message_part;
    };
    const std::vector<Case> cases{
        {"relative 1e-6\nabsolute 0\n", "key \"last_place_units\" is missing"},
        {"relative 1e-6\nabsolute 0\nlast_place_units 1\nrelative 2\n",
         "tolerance.txt:4: key \"relative\" given twice"},
        {"relative 1e-6\nabsolut 0\nlast_place_units 1\n",
         "tolerance.txt:2: unknown key \"absolut\""},
        {"relative one\nabsolute 0\nlast_place_units 1\n",
         "tolerance.txt:1: \"one\" is not a non-negative number"},
        {"relative -1e-6\nabsolute 0\nlast_place_units 1\n", "is not a non-negative number"},
        {"relative 1e-6 1e-5\nabsolute 0\nlast_place_units 1\n", "tolerance.txt:1: expected"},
        {"relative\nabsolute 0\nlast_place_units 1\n", "tolerance.txt:1: expected"},
    };
    for (const Case& c : cases) {
        try {
            parse_tolerance_text(c.text, "tolerance.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
        }
    }
}

TEST(GoldenCaseFile, ReadsInputsAndArguments) {
    const GoldenCase golden_case = parse_case_text(
        "# close-encounter example\n"
        "input examples/meis-pcl-si/strag.dat\n"
        "input examples/meis-pcl-si/p0000p0000.pcl\n"
        "arguments -in p0000p0000.pcl -out p4500p18000.pcl\n",
        "case.txt");
    ASSERT_EQ(golden_case.inputs.size(), 2u);
    EXPECT_EQ(golden_case.inputs[1], "examples/meis-pcl-si/p0000p0000.pcl");
    EXPECT_EQ(golden_case.arguments,
              (std::vector<std::string>{"-in", "p0000p0000.pcl", "-out", "p4500p18000.pcl"}));
}

TEST(GoldenCaseFile, RejectsInputsOutsideTheSourceTreeAndOtherMistakes) {
    struct Case {
        std::string text;
        std::string message_part;
    };
    const std::vector<Case> cases{
        {"arguments -s x.dat\n", "case.txt: no input files"},
        {"input /etc/passwd\n", "case.txt:1: input \"/etc/passwd\" must be a file path"},
        {"input examples/../../secret.dat\n", "must be a file path below the source tree"},
        {"input a/strag.dat\ninput b/strag.dat\n", "case.txt:2: two inputs named \"strag.dat\""},
        {"input a/strag.dat\narguments\narguments -s x\n", "case.txt:3: \"arguments\" given twice"},
        {"inputs a/strag.dat\n", "case.txt:1: unknown keyword \"inputs\""},
    };
    for (const Case& c : cases) {
        try {
            parse_case_text(c.text, "case.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace korvane::golden
