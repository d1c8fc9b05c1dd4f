#pragma once

#include <string>
#include <string_view>

namespace sintrel {

// Fixed-column output in the manner of Fortran edit descriptors, for the
// engine's result files and log lines. Unlike Fortran, a value too wide for
// its field is never written as asterisks: the field grows just enough.

// Iw: the integer right-aligned in width characters.
std::string format_integer(long long value, int width);

// Fw.d: the value rounded to decimals places, right-aligned in width
// characters; "0.500" loses its leading zero (".500") before the field grows.
std::string format_fixed(double value, int width, int decimals);

// The same two fields appended to `out`: no allocation once its capacity
// suffices, for the writers of long spectrum files.
void append_integer_field(std::string& out, long long value, int width);
void append_fixed_field(std::string& out, double value, int width, int decimals);

// Aw: a shorter text right-aligned in width characters, a longer one cut to
// its first width characters.
std::string format_text(std::string_view text, int width);

// nX: n blanks.
std::string blanks(int count);

// A real as the engine writes it in free-format lines: the shortest text
// that reads back to the same value ("2000", "0.1", "1e-20").
std::string free_format_real(double value);

// One free-format line: a leading blank, then the items separated by blanks.
class FreeLine {
public:
    FreeLine& operator<<(std::string_view text);
    FreeLine& operator<<(const char* text) { return *this << std::string_view(text); }
    FreeLine& operator<<(const std::string& text) { return *this << std::string_view(text); }
    FreeLine& operator<<(int value);
    FreeLine& operator<<(long long value);
    FreeLine& operator<<(double value);

    const std::string& str() const { return line_; }

private:
    void add(std::string_view item);
    std::string line_;
};

}  // namespace sintrel
