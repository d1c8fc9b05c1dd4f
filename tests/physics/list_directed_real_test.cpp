#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_stop.h"

#include "engine/physics/stopping_record_reader.h"

namespace sintrel {
namespace {

// Numbers of the data files read as the C library's strtod reads them (D
// exponents as E), whichever path of the reader takes them: plain decimals,
// signs, zeros and the smallest normal value.
TEST(ListDirectedReal, ReadsEveryNumberAsStrtodDoes) {
    const char* words[] = {"1",
                           "-2.5",
                           ".5",
                           "5.",
                           "+3.25",
                           "1.234E-02",
                           "6.0221D+23",
                           "7.5d-3",
                           "0",
                           "0.000",
                           "-0.0",

                           "2.2250738585072014e-308",

                           "0.1",
                           "123456789012345678901234567890",
                           "9.99999999999999999e22",
                           "1e308",
                           "+0.5e+1",
                           "3.14159265358979323846264338327950288"};
    for (const char* word : words) {
        std::string text = word;
        for (char& ch : text) {
            if (ch == 'D' || ch == 'd') ch = 'E';
        }
        errno = 0;
        const double expected = std::strtod(text.c_str(), nullptr);
        double value = -99.0;
        ASSERT_TRUE(parse_list_directed_real(word, value)) << word;
        EXPECT_EQ(value, expected) << word;
        EXPECT_EQ(std::signbit(value), std::signbit(expected)) << word;
    }
}

// Values out of range (strtod's ERANGE: overflow and underflow) are refused too.
TEST(ListDirectedReal, RefusesWhatIsNotAFiniteDecimalNumber) {
    for (const char* word : {"", "abc", "1.5x", "inf", "nan", "0x1p3", "1e400", "-1e400", "1E-310",
                             "4.9e-324", "+-1", "--1", "1e", "E5", "1,5"}) {
        double value = -99.0;
        EXPECT_FALSE(parse_list_directed_real(word, value)) << word;
        EXPECT_EQ(value, -99.0) << word;
    }
}

// A record read across lines: blanks, tabs and commas separate the words,
// words of every form mix on a line (short decimals read where they stand,
// the others by the general path), numbers left on the record's last line
// are dropped and the next record starts on a new line.
TEST(ListDirectedReader, ReadsRecordsAcrossLinesWithEveryWordForm) {
    std::istringstream in(
        "1.5 2.0D+01,3\t-4.25e-3\n"
        "  +0.5e+1 0 -0.0 12345678901234567890 1.e2 .25 7 8\n"
        "9.75\n");
    ListDirectedReader reader(in, "test.dat");
    std::vector<double> record(10);
    ASSERT_TRUE(reader.read_record(record));
    const std::vector<double> expected{
        1.5, 20.0, 3.0, -4.25e-3, 5.0, 0.0, -0.0, 12345678901234567890.0, 100.0, 0.25};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(record[i], expected[i]) << i;
        EXPECT_EQ(std::signbit(record[i]), std::signbit(expected[i])) << i;
    }
    EXPECT_EQ(reader.line_number(), 2);
    std::vector<double> next(1);
    ASSERT_TRUE(reader.read_record(next));  // "7 8" were dropped with their line
    EXPECT_EQ(next[0], 9.75);
    EXPECT_FALSE(reader.read_record(next));
}

// A word that only starts like a number, and a file that ends inside a
// record, stop the run naming the file and the line.
TEST(ListDirectedReader, RefusesPartNumbersAndShortRecords) {
    for (const char* text : {"1.0 1.5x 2\n", "1.0 1e5e 2\n", "1.0 2.5.1 2\n", "1.0 2\n"}) {
        std::istringstream in(std::string("header\n") + text);
        ListDirectedReader reader(in, "bad.dat");
        ASSERT_TRUE(reader.skip_line());
        std::vector<double> record(3);
        try {
            reader.read_record(record);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EngineStop& stop) {
            ASSERT_EQ(stop.lines().size(), 2u);
            EXPECT_EQ(stop.lines()[0], "Data File Error (bad.dat)") << text;
            EXPECT_TRUE(stop.lines()[1].starts_with("line 2: ")) << stop.lines()[1];
        }
    }
}

// Decimal words of every shape the data files use, and around the limits of
// the exact short path (15 significant digits, powers of ten up to 22):
// the reader must give bit for bit the double strtod gives.
TEST(ListDirectedReal, RandomDecimalWordsReadExactlyAsStrtod) {
    std::mt19937_64 random(20261213);
    const auto digit = [&random](bool nonzero) {
        return static_cast<char>('0' + (nonzero ? 1 + random() % 9 : random() % 10));
    };
    for (int trial = 0; trial < 200000; ++trial) {
        std::string word;
        if (random() % 4 == 0) word += '-';
        const int leading_zeros = static_cast<int>(random() % 3);
        const int digits = 1 + static_cast<int>(random() % 18);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
        std::string body(static_cast<std::size_t>(leading_zeros), '0');
        for (int i = 0; i < digits; ++i) body += digit(i == 0);
        if (point >= 0) {
            const auto at = static_cast<std::size_t>(point);
            body = body.substr(0, at) + "." + body.substr(at);
        }
        if (body == ".") body = "0.5";
        word += body;
        if (random() % 2 == 0) {
            word += random() % 2 == 0 ? 'e' : 'E';
            const int exponent = static_cast<int>(random() % 61) - 30;
            if (exponent >= 0 && random() % 2 == 0) word += '+';
            word += std::to_string(exponent);
        }
        const double expected = std::strtod(word.c_str(), nullptr);
        double value = -99.0;
        ASSERT_TRUE(parse_list_directed_real(word, value)) << word;
        ASSERT_EQ(value, expected) << word;
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << word;
    }
}

}  // namespace
}  // namespace sintrel
