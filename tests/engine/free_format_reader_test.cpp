/*
 * Exercises FreeFormatReader, which reads list-directed values from a stream that carries a file
 * name for its messages. A list begun with start_list takes values across lines, skips blank lines
 * and ignores whatever follows the values it needs on a line. read_reals reads a whole array as
 * one list. Failures come as FreeFormatError, which carries a kind, the file name, the word that
 * failed and its line. parse_free_format_real is tested on its own for which word shapes count as
 * reals.
 */
#include "engine/free_format_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace sintrel {
namespace {

TEST(FreeFormatReader, ValueListsSkipCommentsAndContinueOverLines) {
    std::istringstream input(
        "2000.0   incident energy\n"
        "2, 4.002603, comment words\n"
        "1.0 2.0\n"
        "\n"
        "3.0, 4e2 the list ends at the fourth value\n"
        "12.9, -7.6, 100.000000 comment\n"
        "next line\n");
    FreeFormatReader reader(input, "test.dat");

    std::array<double, 1> energy{};
    reader.read_reals(energy);
    EXPECT_DOUBLE_EQ(energy[0], 2000.0);

    reader.start_list();
    EXPECT_EQ(reader.next_integer(), 2);
    EXPECT_DOUBLE_EQ(reader.next_real(), 4.002603);

    std::array<double, 4> values{};
    reader.read_reals(values);
    EXPECT_EQ(values, (std::array<double, 4>{1.0, 2.0, 3.0, 400.0}));
    EXPECT_EQ(reader.line_number(), 5);

    // Integers accept a decimal point and are truncated toward zero.
    reader.start_list();
    EXPECT_EQ(reader.next_integer(), 12);
    EXPECT_EQ(reader.next_integer(), -7);
    EXPECT_EQ(reader.next_integer(), 100);

    EXPECT_EQ(reader.read_line(), "next line");
    EXPECT_TRUE(reader.at_end());
}

TEST(FreeFormatReader, ReportsEndOfFileAndWordsThatAreNoNumbers) {
    {
        std::istringstream input("1.0, 2.0\n");
        FreeFormatReader reader(input, "short.dat");
        std::array<double, 3> values{};
        try {
            // Three values are asked for, but the stream holds only two.
            reader.read_reals(values);
            FAIL() << "no error at the end of the file";
        } catch (const FreeFormatError& error) {
            EXPECT_EQ(error.kind(), FreeFormatError::Kind::end_of_file);
            EXPECT_EQ(error.file_name(), "short.dat");
        }
    }
    {
        std::istringstream input("1.0, abc, 3.0\n4.0\n");
        FreeFormatReader reader(input, "bad.dat");
        reader.start_list();
        EXPECT_DOUBLE_EQ(reader.next_real(), 1.0);
        try {
            reader.next_real();
            FAIL() << "no conversion error";
        } catch (const FreeFormatError& error) {
            EXPECT_EQ(error.kind(), FreeFormatError::Kind::conversion);
            // The error carries the word that failed and its line; the 1.0 before it has already
            // been taken.
            EXPECT_EQ(error.text(), "abc");
            EXPECT_EQ(error.line_number(), 1);
        }
        // The next list starts on the next line.
        reader.start_list();
        EXPECT_DOUBLE_EQ(reader.next_real(), 4.0);
    }
    {
        std::istringstream input("");
        FreeFormatReader reader(input, "empty.dat");
        // read_line on an empty stream throws as well.
        EXPECT_THROW(reader.read_line(), FreeFormatError);
    }
}

TEST(FreeFormatReader, WindowsLineEndsAndLongLines) {
    // Each line ends in a carriage return before its newline, and the last line is 250 characters
    // long.
    std::istringstream input("RBS,SURFACE\r\n1.5,\r\n2.5\r\n" + std::string(250, 'x') + "\n");
    FreeFormatReader reader(input, "crlf.dat");
    EXPECT_EQ(reader.read_line(), "RBS,SURFACE");
    std::array<double, 2> values{};
    reader.read_reals(values);
    EXPECT_EQ(values, (std::array<double, 2>{1.5, 2.5}));
    EXPECT_EQ(reader.read_line(), std::string(200, 'x'));  // lines keep 200 characters
}

TEST(FreeFormatReader, RealWordForms) {
    struct Case {
        const char* word;
        bool accepted;
        double value;
    };
    // Accepted forms include a bare leading or trailing point, an explicit plus sign, and a d
    // exponent as well as an e exponent. A lone point or sign, an exponent with no digits or no
    // mantissa, a sign inside the word and trailing letters are all refused.
    const Case cases[] = {
        {"1", true, 1.0},    {"-2.5", true, -2.5},  {"+3", true, 3.0},       {".5", true, 0.5},
        {"6.", true, 6.0},   {"1E3", true, 1000.0}, {"1.5d-2", true, 0.015}, {"2e+2", true, 200.0},
        {"abc", false, 0.0}, {"1.0x", false, 0.0},  {"E5", false, 0.0},      {"1E", false, 0.0},
        {".", false, 0.0},   {"-", false, 0.0},     {"1-2", false, 0.0},     {"*", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        // The value is compared only for accepted words; for refused words it is left unchecked.
        EXPECT_EQ(parse_free_format_real(c.word, value), c.accepted) << c.word;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.word;
        }
    }
}

}  // namespace
}  // namespace sintrel
