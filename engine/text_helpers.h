#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sintrel {

// Cuts an input line into words at blanks and commas. Runs of separators make
// no empty words; words after the 20th are dropped; a word keeps its first 30
// characters. Tabs count as blanks.
std::vector<std::string> split_line(std::string_view line);

// Cuts a graded word such as "0.1-0.3" (its first 40 characters) into its
// numbers at blanks and minus signs: at most 20 pieces of at most 20
// characters; a leading minus sign is dropped. A minus sign that is part of
// an exponent ("1E-5") does not cut the word.
std::vector<std::string> split_graded(std::string_view word);

// The engine's number reader. Reads, up to the first blank, an optional minus
// sign, digits, an optional decimal point with digits, and an optional
// exponent ("E" or "e", optional minus sign, digits). Any other character
// (a plus sign too) ends the conversion and gives -1 times the sign and the
// power of ten read so far, so a word that is not a number reads as -1. An
// empty word or a word of blanks reads as 0.
double parse_real(std::string_view word);

// The value at x (0 at the top of a layer, 1 at its bottom) of the polynomial
// through the given points, placed at equal steps over 0 .. 1. Negative
// results give 0; fewer than 2 or more than 4 points give 0.
double graded_value(const std::vector<double>& points, double x);

// parse_real of each piece of split_graded.
std::vector<double> graded_points(std::string_view word);

}  // namespace sintrel
