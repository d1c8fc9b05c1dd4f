#pragma once

// Small independent readers for the data-file tests: whole lines and words
// split at blanks, tabs and commas, as the engine's free-format reader does.

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace data_test {

inline std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

inline double number(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size()) throw std::runtime_error("not a number: " + word);
    return value;
}

inline std::vector<double> numbers(const std::string& line) {
    std::vector<double> values;
    for (const std::string& word : split_words(line)) values.push_back(number(word));
    return values;
}

inline std::string data_file(const std::string& name) {
    return std::string(KORVANE_DATA_DIR) + "/" + name;
}

}  // namespace data_test
