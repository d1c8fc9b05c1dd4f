#include "tools/golden-compare/text_compare.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/golden-compare/comparison_report.h"

namespace korvane::golden {
namespace {

// The tolerance the example cases use.
const Tolerance kCaseTolerance{1e-6, 1e-9, 1.0};

// A few lines in the layouts of the result files: the first layer block of a
// ".spc" file (channel, yield) with its closing empty line, the start of the
// second block, and a line of the run log.
const std::string kLayerSpectrum =
    "  5865      1234.567\n"
    "  5866        98.125\n"
    "  5867         0.004\n"
    "\n"
    "  5901     20417.250\n"
    " 14   27.977    0.9223    1        89.242\n";

std::string replace_once(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GoldenTextCompare, RoundingOfTheLastDigitPassesAndRealChangesFail) {
    struct Case {
        const char* what;
        std::string actual;
        bool same;
    };
    const std::vector<Case> cases{
        {"identical", kLayerSpectrum, true},
        {"last digit of a yield up", replace_once(kLayerSpectrum, "1234.567", "1234.568"), true},
        {"last digit of a yield down", replace_once(kLayerSpectrum, "98.125", "98.124"), true},
        {"last digit of a tiny yield", replace_once(kLayerSpectrum, "0.004", "0.005"), true},
        {"last digit of a log energy", replace_once(kLayerSpectrum, "89.242", "89.241"), true},
        {"rounding carries into the next digit",
         replace_once(kLayerSpectrum, "20417.250", "20417.249"), true},
        {"wider column after a change of form",
         replace_once(kLayerSpectrum, "     20417.250", "          20417.250"), true},
        {"two units of the last digit", replace_once(kLayerSpectrum, "1234.567", "1234.569"),
         false},
        {"1 % more yield", replace_once(kLayerSpectrum, "1234.567", "1246.913"), false},
        {"1 % less yield", replace_once(kLayerSpectrum, "20417.250", "20213.078"), false},
        {"one part in 1e5 of a large yield", replace_once(kLayerSpectrum, "20417.250", "20417.454"),
         false},
        {"channel number off by one", replace_once(kLayerSpectrum, "5866", "5867"), false},
        {"layer number in the log", replace_once(kLayerSpectrum, "    1    ", "    2    "), false},
        {"a line missing", replace_once(kLayerSpectrum, "  5866        98.125\n", ""), false},
        {"a line added at the end", kLayerSpectrum + "  5902        12.000\n", false},
        {"block separator removed", replace_once(kLayerSpectrum, "\n\n", "\n"), false},
        {"extra blank line", replace_once(kLayerSpectrum, "\n\n", "\n\n\n"), false},
        {"a yield written as asterisks", replace_once(kLayerSpectrum, "1234.567", "**********"),
         false},
        {"a field missing", replace_once(kLayerSpectrum, "    0.9223", ""), false},
        {"empty actual file", "", false},
    };
    for (const Case& c : cases) {
        const TextComparison comparison = compare_texts(kLayerSpectrum, c.actual, kCaseTolerance);
        EXPECT_EQ(comparison.same(), c.same) << c.what;
    }
}

TEST(GoldenTextCompare, TextMustMatchExactly) {
    const std::string log = " 14   27.977   Straggling & Stopping Calc.\n Convolution\n";
    EXPECT_TRUE(compare_texts(log, log, kCaseTolerance).same());
    EXPECT_FALSE(
        compare_texts(log, replace_once(log, "Convolution", "Convolutoin"), kCaseTolerance).same());
    EXPECT_FALSE(
        compare_texts(log, replace_once(log, "Stopping", "stopping"), kCaseTolerance).same());
    // Blanks between words only separate them; their number does not count.
    EXPECT_TRUE(
        compare_texts(log, replace_once(log, "   Straggling", " Straggling"), kCaseTolerance)
            .same());
    // Line ends: a Windows line end and a missing final line end change nothing.
    EXPECT_TRUE(compare_texts(log, " 14   27.977   Straggling & Stopping Calc.\r\n Convolution",
                              kCaseTolerance)
                    .same());
}

TEST(GoldenTextCompare, ToleranceAllowancesEachApplyOnTheirOwn) {
    const Tolerance relative_only{1e-3, 0.0, 0.0};
    EXPECT_TRUE(compare_texts("1000.0", "1000.9", relative_only).same());
    EXPECT_FALSE(compare_texts("1000.0", "1001.1", relative_only).same());

    const Tolerance absolute_only{0.0, 0.05, 0.0};
    EXPECT_TRUE(compare_texts("0.10", "0.15", absolute_only).same());
    EXPECT_FALSE(compare_texts("0.10", "0.16", absolute_only).same());

    const Tolerance last_place_only{0.0, 0.0, 1.0};
    EXPECT_TRUE(compare_texts("2.2", "2.3", last_place_only).same());
    EXPECT_FALSE(compare_texts("2.2", "2.4", last_place_only).same());
    // Integers (channel numbers, counts) get no last-place slack; between two
    // printings the coarser one decides what one digit is.
    EXPECT_FALSE(compare_texts("12", "13", last_place_only).same());
    EXPECT_TRUE(compare_texts("1.35", "1.3", last_place_only).same());
    EXPECT_FALSE(compare_texts("1.35", "1.1", last_place_only).same());

    const Tolerance exact{0.0, 0.0, 0.0};
    EXPECT_TRUE(compare_texts("-0.000", "0.000", exact).same());
    EXPECT_FALSE(compare_texts("98.125", "98.124", exact).same());
}

TEST(GoldenTextCompare, ReportsLineFieldAndBothLines) {
    const std::string actual =
        replace_once(replace_once(kLayerSpectrum, "98.125", "99.112"), "  5901", "  5900");
    const TextComparison comparison = compare_texts(kLayerSpectrum, actual, kCaseTolerance);
    EXPECT_EQ(comparison.expected_line_count, 6u);
    EXPECT_EQ(comparison.actual_line_count, 6u);
    ASSERT_EQ(comparison.differing_line_count, 2u);
    ASSERT_EQ(comparison.reported.size(), 2u);
    EXPECT_EQ(comparison.reported[0].line_number, 2u);
    EXPECT_EQ(comparison.reported[0].field_number, 2u);
    EXPECT_EQ(comparison.reported[0].expected_field, "98.125");
    EXPECT_EQ(comparison.reported[0].actual_field, "99.112");
    EXPECT_EQ(comparison.reported[1].line_number, 5u);
    EXPECT_EQ(comparison.reported[1].field_number, 1u);

    std::ostringstream report;
    print_text_comparison(report, "spc/14.spc", comparison);
    EXPECT_EQ(report.str(),
              "spc/14.spc: 2 line(s) differ (expected 6 lines, actual 6 lines)\n"
              "  line 2, field 2: expected \"98.125\", actual \"99.112\"\n"
              "    expected:   5866        98.125\n"
              "    actual:     5866        99.112\n"
              "  line 5, field 1: expected \"5901\", actual \"5900\"\n"
              "    expected:   5901     20417.250\n"
              "    actual:     5900     20417.250\n");
}

TEST(GoldenTextCompare, ReportsMissingLinesAndStopsAfterTheLimit) {
    std::string expected;
    for (int channel = 0; channel < 30; ++channel)
        expected += "  " + std::to_string(channel) + "  100.000\n";
    const TextComparison truncated =
        compare_texts(expected, "  0  100.000\n  1  100.000\n", kCaseTolerance, 20);
    EXPECT_EQ(truncated.differing_line_count, 28u);
    ASSERT_EQ(truncated.reported.size(), 20u);
    EXPECT_EQ(truncated.reported[0].line_number, 3u);
    EXPECT_TRUE(truncated.reported[0].actual_missing);
    EXPECT_FALSE(truncated.reported[0].expected_missing);

    std::ostringstream report;
    print_text_comparison(report, "spc/meis.spc", truncated);
    EXPECT_NE(
        report.str().find("spc/meis.spc: 28 line(s) differ (expected 30 lines, actual 2 lines)"),
        std::string::npos)
        << report.str();
    EXPECT_NE(
        report.str().find("  line 3: missing from the actual file\n    expected:   2  100.000\n"),
        std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("... 8 more differing line(s) not shown"), std::string::npos)
        << report.str();

    const TextComparison longer = compare_texts("a\n", "a\nb\n", kCaseTolerance);
    ASSERT_EQ(longer.reported.size(), 1u);
    EXPECT_TRUE(longer.reported[0].expected_missing);
    EXPECT_EQ(longer.reported[0].actual_field, "b");
}

}  // namespace
}  // namespace korvane::golden
