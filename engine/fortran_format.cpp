#include "engine/fortran_format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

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
    // to_chars with a precision rounds exactly as printf's "%.*f" does.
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
