#include "gui/model/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace korvane {
namespace {

TEST(NumberText, ParseRealAcceptsDecimalTexts) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1.5", 1.5},     {" -2e3 ", -2000.0}, {"+0.25", 0.25},
                          {"54.74", 54.74}, {"7", 7.0},          {".5", 0.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseReal(c.text), c.value) << c.text;
}

TEST(NumberText, ParseRealRefusesNonNumbers) {
    for (const char* text :
         {"", "  ", "abc", "1,5", "1.5x", "inf", "nan", "1e", "--1", "+-1", "0x10"}) {
        EXPECT_THROW(ParseReal(text), NumberFormatError) << text;
    }
}

TEST(NumberText, ParseIntegerRefusesFractionsAndOverflow) {
    EXPECT_EQ(ParseInteger(" 42 "), 42);
    EXPECT_EQ(ParseInteger("-3"), -3);
    for (const char* text : {"1.0", "", "9999999999", "2a"}) {
        EXPECT_THROW(ParseInteger(text), NumberFormatError) << text;
    }
}

TEST(NumberText, LeadingIntegerReadsLikeAtol) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    const Case cases[] = {{"12", 12}, {"  -7abc", -7}, {"+3", 3}, {"abc", 0},
                          {"", 0},    {"1.9", 1},      {"- 4", 0}};
    for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
    EXPECT_EQ(LeadingInteger("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

TEST(NumberText, FixedFormatsMatchPrintf) {
    EXPECT_EQ(FormatFixed(2000.0, 6), "2000.000000");
    EXPECT_EQ(FormatFixed(1.007825, 6), "1.007825");
    EXPECT_EQ(FormatFixed(0.0005, 3), "0.001");  // 0.0005 is stored slightly above
    EXPECT_EQ(FormatFixedWidth(9.68481, 6, 3), " 9.685");
    EXPECT_EQ(FormatFixedWidth(123.4567, 6, 3), "123.457");
}

TEST(NumberText, SignificantFixedRoundsOnceAtTheTighterLimit) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {125.2599983, "125.26"}, {20.0, "20.00"},    {-12.5, "-12.50"}, {1234.567, "1234.60"},
        {99999.4, "99999.00"},   {0.001234, "0.00"}, {0.0, "0.00"},     {179.996, "180.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSignificantFixed(c.value, 5, 2), c.text) << c.value;
    }
}

}  // namespace
}  // namespace korvane
