#pragma once

#include <sstream>
#include <string>

namespace korvane::golden {

// The small keyword files of a golden case (case.txt, tolerance.txt): one
// entry a line, its first word the keyword; '#' starts a comment and lines
// without a word are passed over.

// Stops the reading with "<source>:<line>: <what>".
[[noreturn]] void fail_at_line(const std::string& source_name, int line_number,
                               const std::string& what);

// Calls handle(line_number, line, keyword, words) for every line that holds
// a word: `line` without its comment, `words` positioned after the keyword.
template <typename Handle>
void for_each_keyword_line(const std::string& text, Handle handle) {
    std::istringstream lines(text);
    std::string line;
    int line_number = 0;
    while (std::getline(lines, line)) {
        ++line_number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        handle(line_number, line, keyword, words);
    }
}

}  // namespace korvane::golden
