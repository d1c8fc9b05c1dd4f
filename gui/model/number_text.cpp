#include "gui/model/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace korvane {
namespace {

// Long enough for any double in fixed notation with up to 20 decimals.
constexpr std::size_t kFormatBufferSize = 400;
constexpr int kMaxDecimals = 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars accepts neither a leading '+' nor nothing after a sign; the
// number texts of the windows may carry a '+'.
std::string_view WithoutPlusSign(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

NumberFormatError::NumberFormatError(const std::string& text)
    : ValueError("'" + text + "' is not a valid number") {}

double ParseReal(std::string_view text) {
    std::string_view number = WithoutPlusSign(TrimBlanks(text));
    double value = 0.0;
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::general);
    if (number.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        throw NumberFormatError(std::string(text));
    }
    return value;
}

int ParseInteger(std::string_view text) {
    std::string_view number = WithoutPlusSign(TrimBlanks(text));
    int value = 0;
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end) {
        throw NumberFormatError(std::string(text));
    }
    return value;
}

std::int64_t LeadingInteger(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\f' || text.front() == '\v'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        if (magnitude > (kLimit - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min() : kLimit;
        }
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::array<char, kFormatBufferSize> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (error != std::errc()) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer.data(), end);
}

std::string FormatFixedWidth(double value, int width, int decimals) {
    std::string text = FormatFixed(value, decimals);
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string FormatSignificantFixed(double value, int precision, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (!std::isfinite(value) || value == 0.0 || precision <= 0)
        return FormatFixed(value, decimals);
    // Digits before the decimal point (negative for 0.00x): the significant
    // digits left for the decimals are precision minus that.
    const int integer_digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int kept = std::clamp(precision - integer_digits, 0, decimals);
    std::string text = FormatFixed(value, kept);
    if (kept < decimals) {
        if (kept == 0) text += '.';
        text.append(static_cast<std::size_t>(decimals - kept), '0');
    }
    return text;
}

std::string FormatInteger(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace korvane
