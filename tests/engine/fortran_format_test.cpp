/*
 * Checks the Fortran-style field formatters against fixed cases. Integer and fixed-point fields
 * right-align their text. When the text does not fit, the field grows instead of filling with
 * asterisks, and a fixed field first drops the zero before the point. Text fields are padded or
 * cut to their width. FreeLine puts a blank before each value it joins.
 */
#include "engine/fortran_format.h"

#include <gtest/gtest.h>

namespace sintrel {
namespace {

TEST(FortranFormat, IntegerFields) {
    EXPECT_EQ(format_integer(5, 5), "    5");
    EXPECT_EQ(format_integer(-12, 4), " -12");
    EXPECT_EQ(format_integer(123456, 3), "123456");  // grows instead of "***"
}

TEST(FortranFormat, FixedFields) {
    EXPECT_EQ(format_fixed(3.14159, 8, 3), "   3.142");
    EXPECT_EQ(format_fixed(0.5, 6, 4), "0.5000");
    EXPECT_EQ(format_fixed(0.5, 5, 4), ".5000");  // the leading zero goes first
    EXPECT_EQ(format_fixed(-0.5, 6, 4), "-.5000");
    EXPECT_EQ(format_fixed(2.0, 13, 3), "        2.000");
    EXPECT_EQ(format_fixed(-0.0001, 6, 3), " 0.000");  // no "-0.000"
    EXPECT_EQ(format_fixed(-0.0, 6, 3), " 0.000");
    // Too wide for F10.3: the field grows just enough, no asterisks.
    EXPECT_EQ(format_fixed(1234567.125, 10, 3), "1234567.125");
    EXPECT_EQ(format_fixed(12.5, 2, 1), "12.5");
}

TEST(FortranFormat, TextFields) {
    EXPECT_EQ(format_text("Rawdata :", 10), " Rawdata :");
    EXPECT_EQ(format_text("(MEIS,RBS,CAICISS,SORIS)          :", 26), "(MEIS,RBS,CAICISS,SORIS)  ");
    EXPECT_EQ(format_text("RBS     ", 8), "RBS     ");
    EXPECT_EQ(blanks(4), "    ");
}

TEST(FortranFormat, FreeFormatLines) {
    FreeLine line;
    line << "Version :"
         << "0.98.32";
    EXPECT_EQ(line.str(), " Version : 0.98.32");
    // The quoted text ends in a blank and the next value gets its own separating blank, so two
    // blanks stand before 2500.
    EXPECT_EQ((FreeLine() << "Error!! Total Slab < " << 2500).str(), " Error!! Total Slab <  2500");
    // Reals print in a short form: 2000.0 shows as 2000 and 1e-20 in exponent form.
    EXPECT_EQ((FreeLine() << 2000.0 << 0.1 << 1e-20 << 2.5).str(), " 2000 0.1 1e-20 2.5");
}

}  // namespace
}  // namespace sintrel
