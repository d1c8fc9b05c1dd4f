#include "engine/free_format_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/engine_limits.h"

namespace sintrel {

namespace {

bool is_separator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\r';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string describe(FreeFormatError::Kind kind, const std::string& file_name, int line_number,
                     const std::string& text) {
    if (kind == FreeFormatError::Kind::end_of_file) {
        return "unexpected end of file " + file_name + " after line " + std::to_string(line_number);
    }
    return "'" + text + "' is not a number (" + file_name + ", line " +
           std::to_string(line_number) + ")";
}

}  // namespace

FreeFormatError::FreeFormatError(Kind kind, std::string file_name, int line_number,
                                 std::string text)
    : std::runtime_error(describe(kind, file_name, line_number, text)),
      kind_(kind),
      file_name_(std::move(file_name)),
      line_number_(line_number),
      text_(std::move(text)) {}

bool parse_free_format_real(std::string_view word, double& value) {
    std::size_t pos = 0;
    if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) ++pos;
    std::size_t digits = 0;
    while (pos < word.size() && is_digit(word[pos])) ++pos, ++digits;
    if (pos < word.size() && word[pos] == '.') {
        ++pos;
        while (pos < word.size() && is_digit(word[pos])) ++pos, ++digits;
    }
    if (digits == 0) return false;
    std::string canonical(word.substr(word[0] == '+' ? 1 : 0, pos - (word[0] == '+' ? 1 : 0)));
    if (pos < word.size()) {
        const char marker = word[pos];
        if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') return false;
        ++pos;
        std::string exponent;
        if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) {
            if (word[pos] == '-') exponent.push_back('-');
            ++pos;
        }
        std::size_t exponent_digits = 0;
        while (pos < word.size() && is_digit(word[pos]))
            exponent.push_back(word[pos++]), ++exponent_digits;
        if (exponent_digits == 0 || pos != word.size()) return false;
        canonical += 'e';
        canonical += exponent;
    }
    double parsed = 0.0;
    const auto result =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
    if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size()) return false;
    value = parsed;
    return true;
}

FreeFormatReader::FreeFormatReader(std::istream& input, std::string file_name)
    : input_(input), file_name_(std::move(file_name)) {}

bool FreeFormatReader::load_line(std::string& line) {
    if (!std::getline(input_, line)) return false;
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(kInputLineLength)) line.resize(kInputLineLength);
    return true;
}

bool FreeFormatReader::at_end() {
    return input_.peek() == std::char_traits<char>::eof();
}

std::string FreeFormatReader::read_line() {
    list_open_ = false;
    std::string line;
    if (!load_line(line)) throw_end_of_file();
    return line;
}

void FreeFormatReader::skip_lines(int count) {
    for (int i = 0; i < count; ++i) read_line();
}

void FreeFormatReader::start_list() {
    list_open_ = true;
    if (!load_line(current_line_)) throw_end_of_file();
    position_ = 0;
}

std::string_view FreeFormatReader::next_token() {
    if (!list_open_) start_list();
    while (true) {
        while (position_ < current_line_.size() && is_separator(current_line_[position_]))
            ++position_;
        if (position_ < current_line_.size()) break;
        // The list goes on over the next line.
        if (!load_line(current_line_)) {
            list_open_ = false;
            throw_end_of_file();
        }
        position_ = 0;
    }
    const std::size_t start = position_;
    while (position_ < current_line_.size() && !is_separator(current_line_[position_])) ++position_;
    return std::string_view(current_line_).substr(start, position_ - start);
}

double FreeFormatReader::next_real() {
    const std::string_view token = next_token();
    double value = 0.0;
    if (!parse_free_format_real(token, value) || !std::isfinite(value)) throw_conversion(token);
    return value;
}

int FreeFormatReader::next_integer() {
    const std::string_view token = next_token();
    double value = 0.0;
    if (!parse_free_format_real(token, value) || !std::isfinite(value)) throw_conversion(token);
    const double truncated = std::trunc(value);
    if (truncated > std::numeric_limits<int>::max() ||
        truncated < std::numeric_limits<int>::min()) {
        throw_conversion(token);
    }
    return static_cast<int>(truncated);
}

std::string FreeFormatReader::next_word() {
    return std::string(next_token());
}

void FreeFormatReader::read_reals(std::span<double> values) {
    start_list();
    for (double& value : values) value = next_real();
}

void FreeFormatReader::throw_end_of_file() const {
    throw FreeFormatError(FreeFormatError::Kind::end_of_file, file_name_, line_number_, "");
}

void FreeFormatReader::throw_conversion(std::string_view token) const {
    throw FreeFormatError(FreeFormatError::Kind::conversion, file_name_, line_number_,
                          std::string(token));
}

}  // namespace sintrel
