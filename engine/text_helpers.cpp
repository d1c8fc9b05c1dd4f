#include "engine/text_helpers.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "engine/engine_limits.h"

namespace sintrel {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A minus sign that belongs to an exponent: directly after "E" or "e" that
// itself follows a digit or a decimal point.
bool is_exponent_sign(std::string_view text, std::size_t pos) {
    if (pos < 2) return false;
    const char marker = text[pos - 1];
    const char before = text[pos - 2];
    return (marker == 'E' || marker == 'e') && (is_digit(before) || before == '.');
}

double power_of_ten(int exponent_sign, long exponent) {
    return std::pow(10.0, static_cast<double>(exponent_sign * exponent));
}

}  // namespace

std::vector<std::string> split_line(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size() && static_cast<int>(words.size()) < kMaxWordsPerLine) {
        while (pos < line.size() && (is_blank(line[pos]) || line[pos] == ',')) ++pos;
        if (pos >= line.size()) break;
        const std::size_t start = pos;
        while (pos < line.size() && !is_blank(line[pos]) && line[pos] != ',') ++pos;
        words.emplace_back(line.substr(start, std::min<std::size_t>(pos - start, kWordLength)));
    }
    return words;
}

std::vector<std::string> split_graded(std::string_view word) {
    const std::string_view text =
        word.substr(0, std::min<std::size_t>(word.size(), kGradedWordLength));
    std::vector<std::string> pieces;
    std::string piece;
    auto close_piece = [&]() {
        if (!piece.empty() && static_cast<int>(pieces.size()) < kMaxGradedPieces) {
            pieces.push_back(piece.substr(0, kGradedPieceLength));
        }
        piece.clear();
    };
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (is_blank(c) || (c == '-' && !is_exponent_sign(text, pos))) {
            close_piece();
        } else {
            piece.push_back(c);
        }
    }
    close_piece();
    return pieces;
}

double parse_real(std::string_view word) {
    std::size_t pos = 0;
    while (pos < word.size() && is_blank(word[pos])) ++pos;

    double sign = 1.0;
    if (pos < word.size() && word[pos] == '-') {
        sign = -1.0;
        ++pos;
    }
    const std::size_t mantissa_start = pos;
    while (pos < word.size() && is_digit(word[pos])) ++pos;
    if (pos < word.size() && word[pos] == '.') {
        ++pos;
        while (pos < word.size() && is_digit(word[pos])) ++pos;
    }
    const std::string_view mantissa_text = word.substr(mantissa_start, pos - mantissa_start);

    int exponent_sign = 1;
    long exponent = 0;
    if (pos < word.size() && (word[pos] == 'E' || word[pos] == 'e')) {
        ++pos;
        if (pos < word.size() && word[pos] == '-') {
            exponent_sign = -1;
            ++pos;
        }
        while (pos < word.size() && is_digit(word[pos])) {
            if (exponent < 100000) exponent = exponent * 10 + (word[pos] - '0');
            ++pos;
        }
    }

    // Any character other than the end of the word or a blank: not a number.
    if (pos < word.size() && !is_blank(word[pos])) {
        const double value = -1.0 * sign * power_of_ten(exponent_sign, exponent);
        return std::isfinite(value) ? value : -1.0;
    }

    const bool has_digits = mantissa_text.find_first_of("0123456789") != std::string_view::npos;
    if (!has_digits) return 0.0;
    std::string canonical(mantissa_text);
    canonical += 'e';
    canonical += std::to_string(exponent_sign * exponent);
    double magnitude = 0.0;
    const auto result =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude);
    // Too large for a real: no number; too small: zero.
    if (result.ec == std::errc::result_out_of_range) return exponent_sign > 0 ? -1.0 : 0.0;
    if (result.ec != std::errc() || magnitude == 0.0) return 0.0;
    return sign * magnitude;
}

double graded_value(const std::vector<double>& points, double x) {
    const int n = static_cast<int>(points.size());
    if (n < kMinGradedPoints || n > kMaxGradedPoints) return 0.0;
    // Lagrange form of the polynomial through (i / (n - 1), points[i]).
    const double step = 1.0 / (n - 1);
    double value = 0.0;
    for (int i = 0; i < n; ++i) {
        double weight = 1.0;
        for (int j = 0; j < n; ++j) {
            if (j != i) weight *= (x - j * step) / ((i - j) * step);
        }
        value += weight * points[i];
    }
    return value < 0.0 ? 0.0 : value;
}

std::vector<double> graded_points(std::string_view word) {
    std::vector<double> points;
    for (const std::string& piece : split_graded(word)) points.push_back(parse_real(piece));
    return points;
}

}  // namespace sintrel
