#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/fortran_format.h"

namespace sintrel {
namespace {

// The fixed-point fields of the result files round exactly as the C
// library's "%.*f" does (the exact binary value, ties to even); compared here
// with snprintf over values that probe ties, carries and long fields.
// printf's text of the value, without the minus sign of a zero, right-aligned
// in a field wide enough for it.
std::string printf_field(double value, int width, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string field = text;
    if (field.front() == '-' && field.find_first_of("123456789") == std::string::npos) {
        field.erase(0, 1);
    }
    return std::string(field.size() < static_cast<std::size_t>(width) ? width - field.size() : 0,
                       ' ') +
           field;
}

// Random values over thirty decades and values one unit in the last place
// around decimal ties (x.5 at the last printed decimal), where a rounding of
// the scaled value instead of the exact binary value would show.
TEST(FixedFormatRounding, MatchesPrintfOverRandomValuesAndNearTies) {
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> decade(-12, 18);
    std::uniform_int_distribution<int> places(0, 9);
    constexpr int kWidth = 60;
    for (int i = 0; i < 200000; ++i) {
        const int decimals = places(random);
        double value = mantissa(random) * std::pow(10.0, decade(random));
        if (i % 2 == 1) {
            // Near a tie: a whole number of half units of the last decimal.
            const double unit = std::pow(10.0, -decimals);
            const double halves = std::round(mantissa(random) * 1e5) + 0.5;
            value = halves * unit;
            if (i % 3 == 0) value = std::nextafter(value, 1e300);
            if (i % 3 == 1) value = std::nextafter(value, -1e300);
        }
        ASSERT_EQ(format_fixed(value, kWidth, decimals), printf_field(value, kWidth, decimals))
            << std::hexfloat << value << " with " << decimals << " decimals";
    }
}

// Narrow fields: a text wider than its field first loses the optional zero
// before the point ("0.5000" -> ".5000", "-0.5" -> "-.5"), then the field
// grows to hold it.
TEST(FixedFormatRounding, NarrowFieldsDropTheLeadingZeroThenGrow) {
    std::mt19937_64 random(1213);
    std::uniform_real_distribution<double> magnitude(-3.0, 3.0);
    std::uniform_int_distribution<int> places(0, 7);
    std::uniform_int_distribution<int> widths(1, 12);
    for (int i = 0; i < 100000; ++i) {
        const double value = (i % 2 == 0 ? 1.0 : -1.0) * std::pow(10.0, magnitude(random));
        const int decimals = places(random);
        const int width = widths(random);
        std::string text = printf_field(value, 0, decimals);
        if (static_cast<int>(text.size()) > width) {
            if (text.starts_with("0.")) text.erase(0, 1);
            if (text.starts_with("-0.")) text.erase(1, 1);
        }
        if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
        ASSERT_EQ(format_fixed(value, width, decimals), text)
            << std::hexfloat << value << " in F" << width << "." << decimals;
    }
}

TEST(FixedFormatRounding, MatchesPrintfOfTheSameValue) {
    const double values[] = {
        0.0,       0.125,      0.375,       2.5,         0.0005,
        0.0015,    1.0005,     999.9995,    999999.9995, 123456.789012345,
        1e-7,      -1e-7,      -0.0004,     -12.3456789, 5e15,
        1.7e300,   0.1,        0.7,         2.675,       1.005,
        499999.99, 500000.001, 8191.499999, 3.0 / 7.0,   std::nextafter(0.5, 1.0)};
    for (const double value : values) {
        for (const int decimals : {0, 1, 3, 4, 6}) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            std::string text = expected;
            // The engine drops the minus sign of a value that rounds to zero.
            if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) {
                text.erase(0, 1);
            }
            const int width = static_cast<int>(text.size()) + 2;
            EXPECT_EQ(format_fixed(value, width, decimals), "  " + text)
                << value << " with " << decimals << " decimals";
        }
    }
}

}  // namespace
}  // namespace sintrel
