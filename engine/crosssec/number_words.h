#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sintrel {

// The number a whole word spells in the C locale ("1.5", "-2e3", "+4"); nothing
// for an empty word, trailing characters, or an infinite or NaN value.
std::optional<double> number_of_word(std::string_view word);

// Words of a line separated by blanks, tabs, commas or semicolons.
std::vector<std::string> list_words(std::string_view text);

// The text without leading and trailing blanks, tabs and carriage returns.
std::string_view trimmed(std::string_view text);

}  // namespace sintrel
