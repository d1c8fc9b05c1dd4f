#include "engine/fortran_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/exact_powers_of_ten.h"

namespace sintrel {

namespace {

std::string right_aligned(std::string text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

void append_right_aligned(std::string& out, std::string_view text, int width) {
    if (static_cast<int>(text.size()) < width) {
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    out.append(text);
}

constexpr int kMaxFastDecimals = 15;
// Below this the scaled value and its distance to an integer are exact doubles.
constexpr double kMaxFastScaled = 0x1p52;

// |value| x 10^decimals rounded to an integer the way printf rounds the exact
// binary value (to nearest, ties to even), for scaled values below 2^52.
// The product is split into its rounded double and the exact rounding error
// (fma), so a product that only looks like a tie is rounded by the error.
// False when the fast path does not apply.
bool scaled_magnitude(double value, int decimals, std::uint64_t& rounded) {
    if (decimals < 0 || decimals > kMaxFastDecimals) return false;
    const double scale = kExactPowersOfTen[decimals];
    const double product = std::fabs(value) * scale;
    if (!(product < kMaxFastScaled)) return false;  // also NaN
    if (product < 0.25) {
        rounded = 0;  // far below the first tie; the error cannot matter
        return true;
    }
    const double error = std::fma(std::fabs(value), scale, -product);
    double nearest = std::nearbyint(product);
    const double offset = product - nearest;  // exact
    if (offset == 0.5 && error > 0.0) nearest += 1.0;
    if (offset == -0.5 && error < 0.0) nearest -= 1.0;
    rounded = static_cast<std::uint64_t>(nearest);
    return true;
}

// "00", "01", ..., "99": two digits per division by 100.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Writes the lowest `count` decimal digits of `rest` backwards, ending at
// `first`, and removes them from `rest`; gives the new first character.
template <class Unsigned>
char* put_low_digits(char* first, Unsigned& rest, int count) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(rest % 100);
        rest /= 100;
        first -= 2;
        first[0] = kDigitPairs[2 * pair];
        first[1] = kDigitPairs[2 * pair + 1];
    }
    if (count == 1) {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return first;
}

// Writes all digits of `rest` (at least one) backwards, ending at `first`.
template <class Unsigned>
char* put_all_digits(char* first, Unsigned rest) {
    while (rest >= 100) first = put_low_digits(first, rest, 2);
    return put_low_digits(first, rest, rest >= 10 ? 2 : 1);
}

// "ddd.ddd" of `rounded` with `decimals` digits after the point, written
// backwards ending at `end`; gives the first character.
template <class Unsigned>
char* put_fixed_digits(char* end, Unsigned rounded, int decimals) {
    char* first = put_low_digits(end, rounded, decimals);
    if (decimals > 0) *--first = '.';
    return put_all_digits(first, rounded);
}

// The field of a value whose magnitude scaled by 10^decimals rounds to
// `rounded` (below 2^52): "%.*f" without the minus sign of a zero, then
// Fortran's dropping of the leading zero when the text is wider than the
// field, right-aligned. Digits and blanks are written backwards into one
// small buffer and appended at once.
void append_scaled_field(std::string& out, bool negative, std::uint64_t rounded, int width,
                         int decimals) {
    char text[64];
    char* const end = text + sizeof text;
    char* first = rounded <= UINT32_MAX
                      ? put_fixed_digits(end, static_cast<std::uint32_t>(rounded), decimals)
                      : put_fixed_digits(end, rounded, decimals);
    // A value that rounds to zero is written without a minus sign.
    const bool signed_text = negative && rounded != 0;
    int length = static_cast<int>(end - first) + (signed_text ? 1 : 0);
    // Fortran drops the optional leading zero of a value below 1 first.
    if (length > width && first[0] == '0' && first + 1 != end && first[1] == '.') {
        ++first;
        --length;
    }
    if (signed_text) *--first = '-';
    const int blanks_before = width - length;
    if (blanks_before > 0 && blanks_before <= first - text) {
        first -= blanks_before;
        std::fill_n(first, blanks_before, ' ');
    } else if (blanks_before > 0) {
        out.append(static_cast<std::size_t>(blanks_before), ' ');
    }
    out.append(first, end);
}

}  // namespace

void append_integer_field(std::string& out, long long value, int width) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    append_right_aligned(out, std::string_view(buffer, written.ptr - buffer), width);
}

void append_fixed_field(std::string& out, double value, int width, int decimals) {
    if (std::isnan(value)) return append_right_aligned(out, "NaN", width);
    if (std::isinf(value)) {
        return append_right_aligned(out, value > 0 ? "Infinity" : "-Infinity", width);
    }
    // Both paths round exactly as printf's "%.*f" does: the fast one for the
    // usual magnitudes, to_chars with a precision for all others.
    std::uint64_t rounded = 0;
    if (scaled_magnitude(value, decimals, rounded)) {
        return append_scaled_field(out, std::signbit(value), rounded, width, decimals);
    }
    char buffer[512];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) {
        throw std::length_error("format_fixed: value too long for its text");
    }
    std::string_view text(buffer, written.ptr - buffer);
    // A value that rounds to zero is written without a minus sign.
    if (text.front() == '-' && text.find_first_of("123456789") == std::string_view::npos) {
        text.remove_prefix(1);
    }
    if (static_cast<int>(text.size()) > width) {
        // Fortran drops the optional leading zero of a value below 1 first.
        if (text.starts_with("0.")) {
            text.remove_prefix(1);
        } else if (text.starts_with("-0.")) {
            // "-0.5" becomes "-.5": the sign moves onto the zero's place.
            buffer[text.data() - buffer + 1] = '-';
            text.remove_prefix(1);
        }
    }
    append_right_aligned(out, text, width);
}

std::string format_integer(long long value, int width) {
    std::string text;
    append_integer_field(text, value, width);
    return text;
}

std::string format_fixed(double value, int width, int decimals) {
    std::string text;
    append_fixed_field(text, value, width, decimals);
    return text;
}

std::string format_text(std::string_view text, int width) {
    if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, width));
    return right_aligned(std::string(text), width);
}

std::string blanks(int count) {
    return std::string(count > 0 ? count : 0, ' ');
}

std::string free_format_real(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void FreeLine::add(std::string_view item) {
    line_ += ' ';
    line_ += item;
}

FreeLine& FreeLine::operator<<(std::string_view text) {
    add(text);
    return *this;
}

FreeLine& FreeLine::operator<<(int value) {
    add(std::to_string(value));
    return *this;
}

FreeLine& FreeLine::operator<<(long long value) {
    add(std::to_string(value));
    return *this;
}

FreeLine& FreeLine::operator<<(double value) {
    add(free_format_real(value));
    return *this;
}

}  // namespace sintrel
