#pragma once

#include <string>
#include <string_view>

#include "engine/free_format_reader.h"
#include "engine/input_limits.h"

namespace sintrel {

// Where a value of an input file stands, for the messages.
struct ValuePlace {
    std::string_view file_name;
    int line_number = 0;
    std::string_view field;  // what the value is, as the user knows it
};

// A value as the messages write it: free format, or NaN, Infinity, -Infinity.
std::string value_text(double value);

// True when value lies in range.
bool in_range(double value, const ValueRange& range);

// The EngineStop of a value outside its range:
// "Input Error! <field> = <value> (<file>, line <n>): allowed <range>".
[[noreturn]] void stop_out_of_range(const ValuePlace& place, double value, const ValueRange& range);
// The EngineStop of a word that is not a number where one is expected.
[[noreturn]] void stop_not_a_number(const ValuePlace& place, std::string_view word);

// Checks a value read elsewhere.
double checked_value(const ValuePlace& place, double value, const ValueRange& range);

// The next value of the reader's list, which must be a number within range.
// A word that is not a number stops the run with a message naming the file,
// the line and the field; the end of the file throws FreeFormatError as the
// plain read does.
double next_checked_real(FreeFormatReader& reader, std::string_view field, const ValueRange& range);
// The same for a whole number field: the value is checked as a real against
// the range before it is truncated toward zero and converted, so no value
// can overflow the conversion.
int next_checked_integer(FreeFormatReader& reader, std::string_view field, const ValueRange& range);

// A word of a line that the reader cut into words itself (the layer table).
// The word must be a number within range; an empty word (a column the line
// does not reach) reads as 0, as it always has, and must then lie in range.
double checked_word(const ValuePlace& place, std::string_view word, const ValueRange& range);

}  // namespace sintrel
