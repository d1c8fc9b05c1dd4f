#include "tools/golden-compare/line_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::golden {
namespace {

// A compact picture of a split line: numbers as "#spelling", text as is.
std::vector<std::string> picture(const std::string& line) {
    std::vector<std::string> pieces;
    for (const LineToken& token : split_line_tokens(line))
        pieces.push_back(token.is_number() ? "#" + token.spelling : token.spelling);
    return pieces;
}

TEST(GoldenLineTokens, SplitsTheLinesOfTheResultFilesIntoNumbersAndText) {
    struct Case {
        std::string line;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases{
        {"  5865      1234.567", {"#5865", "#1234.567"}},
        {"      76.175000      0.000000", {"#76.175000", "#0.000000"}},
        {"0.3333,0.6667,0.0000,    1.35",
         {"#0.3333", ",", "#0.6667", ",", "#0.0000", ",", "#1.35"}},
        {" -----+------+------+--", {"-----+------+------+--"}},
        {" Offset Channel : -1808", {"Offset", "Channel", ":", "#-1808"}},
        {" Warning ECUT !!  Layer=12", {"Warning", "ECUT", "!!", "Layer=", "#12"}},
        {"Stopping Power (ZIG77,SRSRIM2011", {"Stopping", "Power", "(ZIG77,SRSRIM2011"}},
        {" 1.0E-05 2.5e+3 3E", {"#1.0E-05", "#2.5e+3", "#3", "E"}},
        {"  **********", {"**********"}},
        {" spc/14a.tspc", {"spc/", "#14", "a.tspc"}},
        {" .5 -.25 +7", {"#.5", "#-.25", "#+7"}},
        {"\t\r", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture(c.line), c.pieces) << "line: \"" << c.line << "\"";
}

TEST(GoldenLineTokens, NumbersKnowTheirValueAndTheirLastPrintedDigit) {
    struct Case {
        std::string spelling;
        double value;
        bool has_decimal_point;
        int last_digit_exponent;
    };
    const std::vector<Case> cases{
        {"1234.567", 1234.567, true, -3},
        {"-1808", -1808.0, false, 0},
        {"1.23E-05", 1.23e-5, true, -7},
        {"2.5e+3", 2500.0, true, 2},
        {"134.99999999999997", 134.99999999999997, true, -14},
        {"7.", 7.0, true, 0},
    };
    for (const Case& c : cases) {
        const std::vector<LineToken> tokens = split_line_tokens(c.spelling);
        ASSERT_EQ(tokens.size(), 1u) << c.spelling;
        EXPECT_TRUE(tokens[0].is_number()) << c.spelling;
        EXPECT_DOUBLE_EQ(tokens[0].value, c.value) << c.spelling;
        EXPECT_EQ(tokens[0].has_decimal_point, c.has_decimal_point) << c.spelling;
        EXPECT_EQ(tokens[0].last_digit_exponent, c.last_digit_exponent) << c.spelling;
    }
}

}  // namespace
}  // namespace korvane::golden
