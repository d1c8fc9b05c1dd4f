#include "engine/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sintrel {
namespace {

struct RealCase {
    const char* word;
    double expected;
};

TEST(ParseReal, ReadsNumbersAndTurnsOtherWordsIntoMinusOne) {
    const RealCase cases[] = {
        {"12", 12.0},
        {"0.25", 0.25},
        {"-3.5", -3.5},
        {".5", 0.5},
        {"7.", 7.0},
        {"1.5E3", 1500.0},
        {"2e-3", 0.002},
        {"-4.0E-2", -0.04},
        {"", 0.0},
        {"   ", 0.0},
        {"3.0 trailing", 3.0},  // the conversion ends at the first blank
        // Any other character ends the conversion: -1 times the sign and
        // power of ten read so far.
        {"0.5abc", -1.0},
        {"abc", -1.0},
        {"+5", -1.0},
        {"1.2.3", -1.0},
        {"-x", 1.0},
        {"1E2x", -100.0},
        {"1D3", -1.0},
    };
    for (const RealCase& c : cases) {
        EXPECT_DOUBLE_EQ(parse_real(c.word), c.expected) << "word '" << c.word << "'";
    }
}

TEST(SplitLine, SplitsAtBlanksAndCommasWithLimits) {
    EXPECT_EQ(split_line("MEIS,HALF,LLSON,LEE"),
              (std::vector<std::string>{"MEIS", "HALF", "LLSON", "LEE"}));
    EXPECT_EQ(split_line("  a ,, b\t,c  "), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(split_line(" , ,  ").empty());

    std::string many;
    for (int i = 1; i <= 25; ++i) many += std::to_string(i) + " ";
    const auto words = split_line(many);
    ASSERT_EQ(words.size(), 20u);
    EXPECT_EQ(words.back(), "20");

    const std::string long_word(45, 'x');
    EXPECT_EQ(split_line("a " + long_word).at(1), std::string(30, 'x'));
}

TEST(SplitGraded, CutsAtMinusSignsAndBlanks) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(split_graded("0.1-0.3"), (Pieces{"0.1", "0.3"}));
    EXPECT_EQ(split_graded("0.2-0.5-0.8-1.0"), (Pieces{"0.2", "0.5", "0.8", "1.0"}));
    EXPECT_EQ(split_graded("-0.5"), (Pieces{"0.5"}));  // leading minus dropped
    EXPECT_EQ(split_graded("0.5"), (Pieces{"0.5"}));
    EXPECT_EQ(split_graded("1--2"), (Pieces{"1", "2"}));
    EXPECT_TRUE(split_graded("").empty());
    // An exponent keeps its minus sign: 1E-5 is one number, not 1 to 5.
    EXPECT_EQ(split_graded("1E-5"), (Pieces{"1E-5"}));
    EXPECT_EQ(split_graded("1.5e-3-2.5e-3"), (Pieces{"1.5e-3", "2.5e-3"}));
    // Only the first 40 characters are cut.
    const std::string long_word = std::string(38, '1') + "-2-3";
    EXPECT_EQ(split_graded(long_word), (Pieces{std::string(20, '1'), "2"}));
}

TEST(GradedValue, PolynomialThroughEquallySpacedPoints) {
    // Two points: a straight line.
    EXPECT_DOUBLE_EQ(graded_value({0.2, 0.8}, 0.0), 0.2);
    EXPECT_DOUBLE_EQ(graded_value({0.2, 0.8}, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(graded_value({0.2, 0.8}, 1.0), 0.8);
    // Three points 1, 0, 1 at 0, 1/2, 1: the parabola (2x - 1)^2.
    for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        EXPECT_NEAR(graded_value({1.0, 0.0, 1.0}, x), (2 * x - 1) * (2 * x - 1), 1e-14) << x;
    }
    // Four points of x^3 at 0, 1/3, 2/3, 1 reproduce the cubic.
    const double third = 1.0 / 3.0;
    for (double x : {0.1, 0.5, 0.9}) {
        EXPECT_NEAR(graded_value({0.0, third * third * third, 8 * third * third * third, 1.0}, x),
                    x * x * x, 1e-14)
            << x;
    }
    // 4 x (1 - x) through 0, 1, 0 is negative beyond 1: 0. One or five points give 0.
    EXPECT_DOUBLE_EQ(graded_value({0.0, 1.0, 0.0}, 1.2), 0.0);
    EXPECT_DOUBLE_EQ(graded_value({0.5}, 0.3), 0.0);
    EXPECT_DOUBLE_EQ(graded_value({1, 2, 3, 4, 5}, 0.3), 0.0);
}

TEST(GradedPoints, ConvertsEachPiece) {
    EXPECT_EQ(graded_points("0.2-0.8"), (std::vector<double>{0.2, 0.8}));
    EXPECT_EQ(graded_points("0.5abc-1"), (std::vector<double>{-1.0, 1.0}));
}

}  // namespace
}  // namespace sintrel
