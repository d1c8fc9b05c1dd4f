#pragma once

#include <string>
#include <string_view>
#include <vector>

// The word splitter of every settings and experimental-data reader.
namespace korvane {

// A line holds at most this many words...
inline constexpr std::size_t kMaxWordsPerLine = 20;
// ...of at most this many characters (bytes); longer words are cut. Room
// for every value a settings file holds: a number written in plain decimal
// form keeps all its digits even near the top of the double range
// ("%f" of -1E308 has 316 characters), and a long path stays whole.
inline constexpr std::size_t kMaxWordLength = 1024;

// Splits one line (without its line end) into words. Blanks, tabs and "|"
// separate words. A double quote opens a quoted run that the next double
// quote closes; the run is one word, blanks included, without the quotes
// (an empty run "" is an empty word; an unclosed run goes to the line end).
// A quote that follows characters of a word ends that word first, and a
// closing quote ends the quoted word. Words beyond the twentieth are dropped;
// a longer word keeps its first kMaxWordLength bytes, cut back to the last
// whole UTF-8 character.
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace korvane
