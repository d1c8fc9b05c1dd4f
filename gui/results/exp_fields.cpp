#include "gui/results/exp_fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "gui/model/split_words.h"

namespace korvane {
namespace {

// Characters up to the blank (code 32) are trimmed before the number test.
constexpr unsigned char kFirstPrintable = 33;

bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) < kFirstPrintable;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> NumberField(std::string_view field) {
    std::string_view number = Trimmed(field);
    // The decimal reader takes no leading '+'; one is allowed before digits.
    if (number.size() > 1 && number.front() == '+' && number[1] != '+' && number[1] != '-') {
        number.remove_prefix(1);
    }
    if (number.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] =
        std::from_chars(number.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsNumber(std::string_view field) {
    return NumberField(field).has_value();
}

std::vector<std::string> LineFields(std::string_view line) {
    return SplitWords(line);
}

bool IsDataLine(const std::vector<std::string>& fields) {
    return fields.size() == 2 && IsNumber(fields[0]);
}

}  // namespace korvane
