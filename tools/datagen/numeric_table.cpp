/*
 * Reads tables of numbers in two layers. read_all_token_rows splits each non-comment line into
 * words and rejects any word that strtod cannot consume in full. The public readers then either
 * convert those words to doubles or keep them as text, and may check the width of every row.
 * Because validation happens once at word level, the numeric conversion can call strtod without
 * further checks.
 */
#include "tools/datagen/numeric_table.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace sintrel::datagen {

namespace {

bool is_separator(char c) {
    // Treating '\r' as a separator keeps CRLF line ends from sticking to the last word.
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

std::string where(const std::filesystem::path& path, int line_number) {
    return path.string() + ":" + std::to_string(line_number);
}

// Every data row of the file as printed; each word must read as a number.
std::vector<TokenRow> read_all_token_rows(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::vector<TokenRow> rows;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        // Blank and '#' lines are skipped but still counted, so error messages give the real line
        // number in the file.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        TokenRow row;
        std::size_t pos = first;
        while (pos < line.size()) {
            while (pos < line.size() && is_separator(line[pos])) ++pos;
            // Trailing separators end the row without producing an empty word.
            if (pos >= line.size()) break;
            std::size_t end = pos;
            while (end < line.size() && !is_separator(line[end])) ++end;
            std::string word = line.substr(pos, end - pos);
            char* stop = nullptr;
            // errno is cleared so that ERANGE can only come from this call. A word such as "1.5x"
            // stops short of its end, and "1e999" overflows; both are rejected.
            errno = 0;
            std::strtod(word.c_str(), &stop);
            if (stop != word.c_str() + word.size() || errno == ERANGE) {
                throw std::runtime_error(where(path, line_number) + ": \"" + word +
                                         "\" is not a number");
            }
            row.push_back(std::move(word));
            pos = end;
        }
        // Rows are kept at whatever width they were printed with; only the overloads that take a
        // column count check widths.
        rows.push_back(std::move(row));
    }
    // Only bad() signals a read error, since failbit is always set when getline reaches the end of
    // the file.
    if (in.bad()) throw std::runtime_error("error while reading " + path.string());
    return rows;
}

void check_columns(const std::filesystem::path& path, std::size_t count, std::size_t row_index,
                   std::size_t columns) {
    if (count != columns) {
        // The row number counts data rows, not file lines: the first data row after three comment
        // lines is reported as row 1.
        throw std::runtime_error(path.string() + ": data row " + std::to_string(row_index + 1) +
                                 " has " + std::to_string(count) + " values, expected " +
                                 std::to_string(columns));
    }
}

}  // namespace

std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path) {
    std::vector<NumericRow> rows;
    for (const TokenRow& tokens : read_all_token_rows(path)) {
        NumericRow row;
        // Every token has already passed the strtod check, so no end pointer is needed here.
        for (const std::string& token : tokens) row.push_back(std::strtod(token.c_str(), nullptr));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<NumericRow> read_numeric_rows(const std::filesystem::path& path, std::size_t columns) {
    std::vector<NumericRow> rows = read_numeric_rows(path);
    for (std::size_t i = 0; i < rows.size(); ++i) check_columns(path, rows[i].size(), i, columns);
    return rows;
}

std::vector<TokenRow> read_token_rows(const std::filesystem::path& path, std::size_t columns) {
    std::vector<TokenRow> rows = read_all_token_rows(path);
    for (std::size_t i = 0; i < rows.size(); ++i) check_columns(path, rows[i].size(), i, columns);
    return rows;
}

}  // namespace sintrel::datagen
