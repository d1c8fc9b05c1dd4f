#include "gui/run/engine_number_text.h"

#include <array>
#include <cctype>
#include <charconv>

namespace korvane {
namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Room for the shortest round-trip form of any double.
constexpr std::size_t kShortestDoubleLength = 32;

}  // namespace

bool IsEngineWordNumber(std::string_view text) {
    if (text.empty() || text.size() > kEngineWordLength) return false;
    std::size_t pos = 0;
    if (text[pos] == '-') ++pos;
    std::size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
    }
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && text[pos] == '-') ++pos;
        std::size_t exponent_digits = 0;
        while (pos < text.size() && IsDigit(text[pos])) ++pos, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return pos == text.size();
}

std::string EngineWordNumber(double value) {
    std::array<char, kShortestDoubleLength> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    // The engine knows no plus sign in an exponent.
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos) {
        text.erase(plus + 1, 1);
    }
    return text;
}

std::string EngineWordText(std::string_view typed, double value) {
    return IsEngineWordNumber(typed) ? std::string(typed) : EngineWordNumber(value);
}

}  // namespace korvane
