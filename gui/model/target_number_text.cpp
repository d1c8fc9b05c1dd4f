#include "gui/model/target_number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

constexpr int kGeneralSignificantDigits = 15;
constexpr std::size_t kGeneralBufferSize = 64;

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
    try {
        return ParseReal(text);
    } catch (const NumberFormatError&) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text) {
    try {
        return ParseInteger(text);
    } catch (const NumberFormatError&) {
        return std::nullopt;
    }
}

std::string FormatGeneral(double value) {
    if (!std::isfinite(value)) return FormatFixed(value, 0);
    std::array<char, kGeneralBufferSize> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, kGeneralSignificantDigits);
    if (error != std::errc()) return FormatFixed(value, kGeneralSignificantDigits);
    return std::string(buffer.data(), end);
}

}  // namespace korvane
