#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/fortran_format.h"

namespace sintrel {
namespace {

// The fixed-point fields of the result files round exactly as the C
// library's "%.*f" does (the exact binary value, ties to even); compared here
// with snprintf over values that probe ties, carries and long fields.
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
