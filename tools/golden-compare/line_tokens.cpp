#include "tools/golden-compare/line_tokens.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace korvane::golden {
namespace {

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool is_blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool is_alnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool digit_at(std::string_view text, std::size_t pos) {
    return pos < text.size() && is_digit(text[pos]);
}

// True when an unsigned mantissa (digits, or a point and a digit) begins at pos.
bool mantissa_at(std::string_view text, std::size_t pos) {
    return digit_at(text, pos) ||
           (pos < text.size() && text[pos] == '.' && digit_at(text, pos + 1));
}

bool number_starts_at(std::string_view text, std::size_t pos) {
    if (pos > 0) {
        const char before = text[pos - 1];
        if (is_alnum(before) || before == '.') return false;
    }
    if (text[pos] == '+' || text[pos] == '-') return mantissa_at(text, pos + 1);
    return mantissa_at(text, pos);
}

// Reads the number that starts at pos (number_starts_at is true there) and
// returns the position after it.
std::size_t read_number(std::string_view text, std::size_t pos, LineToken& token) {
    const std::size_t start = pos;
    if (text[pos] == '+' || text[pos] == '-') ++pos;
    while (digit_at(text, pos)) ++pos;
    int decimals = 0;
    if (pos < text.size() && text[pos] == '.') {
        token.has_decimal_point = true;
        ++pos;
        while (digit_at(text, pos)) {
            ++pos;
            ++decimals;
        }
    }
    int exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent_pos = pos + 1;
        if (exponent_pos < text.size() && (text[exponent_pos] == '+' || text[exponent_pos] == '-'))
            ++exponent_pos;
        if (digit_at(text, exponent_pos)) {
            while (digit_at(text, exponent_pos)) ++exponent_pos;
            exponent = std::atoi(std::string(text.substr(pos + 1, exponent_pos - pos - 1)).c_str());
            pos = exponent_pos;
        }
    }
    token.kind = LineToken::Kind::number;
    token.spelling = std::string(text.substr(start, pos - start));
    token.value = std::strtod(token.spelling.c_str(), nullptr);
    token.last_digit_exponent = exponent - decimals;
    return pos;
}

}  // namespace

std::vector<LineToken> split_line_tokens(std::string_view line) {
    std::vector<LineToken> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (is_blank(line[pos])) {
            ++pos;
            continue;
        }
        LineToken token;
        if (number_starts_at(line, pos)) {
            pos = read_number(line, pos, token);
        } else {
            const std::size_t start = pos;
            ++pos;
            while (pos < line.size() && !is_blank(line[pos]) && !number_starts_at(line, pos)) ++pos;
            token.spelling = std::string(line.substr(start, pos - start));
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace korvane::golden
