#include "tools/datagen/numeric_table.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace sintrel::datagen {

namespace {

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

std::string where(const std::filesystem::path& path, int line_number) {
    return path.string() + ":" + std::to_string(line_number);
}

}  // namespace

std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::vector<NumericRow> rows;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        NumericRow row;
        std::size_t pos = first;
        while (pos < line.size()) {
            while (pos < line.size() && is_separator(line[pos])) ++pos;
            if (pos >= line.size()) break;
            std::size_t end = pos;
            while (end < line.size() && !is_separator(line[end])) ++end;
            const std::string word = line.substr(pos, end - pos);
            char* stop = nullptr;
            errno = 0;
            const double value = std::strtod(word.c_str(), &stop);
            if (stop != word.c_str() + word.size() || errno == ERANGE) {
                throw std::runtime_error(where(path, line_number) + ": \"" + word +
                                         "\" is not a number");
            }
            row.push_back(value);
            pos = end;
        }
        rows.push_back(std::move(row));
    }
    if (in.bad()) throw std::runtime_error("error while reading " + path.string());
    return rows;
}

std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path, std::size_t columns) {
    std::vector<NumericRow> rows = read_numeric_rows(path);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != columns) {
            throw std::runtime_error(path.string() + ": data row " + std::to_string(i + 1) +
                                     " has " + std::to_string(rows[i].size()) +
                                     " values, expected " + std::to_string(columns));
        }
    }
    return rows;
}

}  // namespace sintrel::datagen
