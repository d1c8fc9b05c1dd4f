#include "engine/physics/stopping_record_reader.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/engine_stop.h"
#include "engine/exact_powers_of_ten.h"

namespace sintrel {

namespace {

bool is_separator(char ch) {
    return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r';
}

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

constexpr int kMaxExactDigits = 15;      // 10^15 < 2^53: the digits are an exact integer
constexpr int kExponentDigitsLimit = 4;  // longer exponents take the general path

// The data files' usual words ("1.2231e+00", "0.010491", "-5"): a decimal
// of at most 15 significant digits m and a decimal exponent e with |e| <= 22.
// m and 10^|e| are then exact binary64 values, so the one correctly rounded
// multiplication or division m * 10^e gives the correctly rounded value,
// the same double as from_chars and strtod (Clinger's fast path).
// Reads such a number from the start of [p, end) and gives the end of what
// it read; nullptr for every other text, and for zero, which the general
// path reads. The caller checks that the word ends there.
const char* scan_short_decimal(const char* p, const char* const end, double& value) {
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    int significant_digits = 0;
    int exponent = 0;
    const char* const integer_start = p;
    while (p != end && *p == '0') ++p;  // leading zeros carry no digit
    for (; p != end && is_digit(*p); ++p, ++significant_digits) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    bool any_digit = p != integer_start;
    if (p != end && *p == '.') {
        const char* const fraction_start = ++p;
        if (mantissa == 0) {
            for (; p != end && *p == '0'; ++p) --exponent;
        }
        for (; p != end && is_digit(*p); ++p, ++significant_digits, --exponent) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        any_digit = any_digit || p != fraction_start;
    }
    // More digits may have wrapped the (unsigned) mantissa: refused here.
    if (!any_digit || significant_digits > kMaxExactDigits) return nullptr;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative_exponent = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        int written = 0;
        int digits = 0;
        for (; p != end && is_digit(*p); ++p, ++digits) {
            if (digits == kExponentDigitsLimit) return nullptr;
            written = written * 10 + (*p - '0');
        }
        if (digits == 0) return nullptr;
        exponent += negative_exponent ? -written : written;
    }
    if (mantissa == 0) return nullptr;
    if (exponent < -kMaxExactPowerOfTen || exponent > kMaxExactPowerOfTen) return nullptr;
    const double digits_value = static_cast<double>(mantissa);
    const double magnitude = exponent >= 0 ? digits_value * kExactPowersOfTen[exponent]
                                           : digits_value / kExactPowersOfTen[-exponent];
    value = negative ? -magnitude : magnitude;
    return p;
}

bool parse_short_decimal(std::string_view word, double& value) {
    const char* const end = word.data() + word.size();
    double parsed = 0.0;
    if (scan_short_decimal(word.data(), end, parsed) != end) return false;
    value = parsed;
    return true;
}

// The common case of a plain decimal word ("1.234E-02", "-5", ".5") whose
// value is a normal number, with from_chars, which rounds as strtod does.
// False when the word needs the general path: a D exponent, a plus sign, a
// long word, or a value that is zero, subnormal or out of range.
bool parse_plain_real(std::string_view word, double& value) {
    const char first = word.front();
    if (!((first >= '0' && first <= '9') || first == '.' || first == '-')) return false;
    double parsed = 0.0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return false;
    if (!std::isnormal(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

bool parse_list_directed_real(std::string_view word, double& value) {
    if (word.empty()) return false;
    if (parse_short_decimal(word, value)) return true;
    if (parse_plain_real(word, value)) return true;
    std::string text(word);
    // Fortran writes double-precision exponents with D.
    for (char& ch : text) {
        if (ch == 'D' || ch == 'd') ch = 'E';
    }
    const char first = text.front();
    const bool starts_like_number =
        (first >= '0' && first <= '9') || first == '.' || first == '-' || first == '+';
    if (!starts_like_number) return false;  // no "inf", "nan" or hexadecimal forms
    if (text.find_first_of("xX") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    value = parsed;
    return true;
}

ListDirectedReader::ListDirectedReader(std::istream& in, std::string file_name)
    : in_(in), file_name_(std::move(file_name)) {}

bool ListDirectedReader::skip_line() {
    std::string line;
    if (!std::getline(in_, line)) return false;
    ++line_number_;
    return true;
}

bool ListDirectedReader::read_record(std::span<double> values) {
    std::size_t filled = 0;
    std::string& line = line_;
    while (filled < values.size()) {
        if (!std::getline(in_, line)) {
            if (filled == 0) return false;
            fail("the file ends inside a record of " + std::to_string(values.size()) +
                 " numbers (" + std::to_string(filled) + " read)");
        }
        ++line_number_;
        const std::string_view text(line);
        const char* const text_end = text.data() + text.size();
        std::size_t pos = 0;
        while (filled < values.size()) {
            while (pos < text.size() && is_separator(text[pos])) ++pos;
            if (pos == text.size()) break;  // end of the line
            // The usual word is read where it stands; any other one is cut
            // out first and read by the general path.
            double value = 0.0;
            const char* const scanned = scan_short_decimal(text.data() + pos, text_end, value);
            if (scanned != nullptr && (scanned == text_end || is_separator(*scanned))) {
                pos = static_cast<std::size_t>(scanned - text.data());
                values[filled++] = value;
                continue;
            }
            const std::size_t start = pos;
            while (pos < text.size() && !is_separator(text[pos])) ++pos;
            const std::string_view word = text.substr(start, pos - start);
            if (!parse_list_directed_real(word, value)) {
                std::string what("'");
                what.append(word).append("' is not a number");
                fail(what);
            }
            values[filled++] = value;
        }
    }
    return true;
}

std::ifstream open_coefficient_file(const DataFileLocator& files, const std::string& name,
                                    const std::string& missing_message, bool wait_for_key) {
    const std::filesystem::path path = files.find_optional(name);
    std::ifstream in;
    if (!path.empty()) in.open(path);
    if (!in.is_open()) throw EngineStop({missing_message}, wait_for_key, StopKind::data_file);
    return in;
}

void ListDirectedReader::fail(const std::string& what) const {
    throw EngineStop({"Data File Error (" + file_name_ + ")",
                      "line " + std::to_string(line_number_) + ": " + what});
}

}  // namespace sintrel
