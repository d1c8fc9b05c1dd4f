#pragma once

#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sintrel {

// A value list or line that could not be read: the file ended, or a value
// was not a number.
class FreeFormatError : public std::runtime_error {
public:
    enum class Kind { end_of_file, conversion };

    FreeFormatError(Kind kind, std::string file_name, int line_number, std::string text);

    Kind kind() const { return kind_; }
    const std::string& file_name() const { return file_name_; }
    int line_number() const { return line_number_; }   // 1-based; the last line at the end of file
    const std::string& text() const { return text_; }  // the word that is not a number

private:
    Kind kind_;
    std::string file_name_;
    int line_number_;
    std::string text_;
};

// Sequential reader of a text file in the two ways the engine reads input:
// whole lines (kept to their first 200 characters), and free-format value
// lists, where values are separated by commas and/or blanks, a list goes on
// over following lines while values are missing, and whatever follows the
// last value of a list on its line is passed over (room for comments).
class FreeFormatReader {
public:
    FreeFormatReader(std::istream& input, std::string file_name);

    // The next line, up to 200 characters. Throws at the end of the file.
    std::string read_line();
    void skip_lines(int count);

    // Starts a value list on the next line; the values follow with the
    // next_* calls. A new list or line read leaves the rest of the line.
    void start_list();
    double next_real();
    // A value with a decimal point is accepted and truncated toward zero.
    int next_integer();
    // A word up to the next comma or blank.
    std::string next_word();

    // One list of as many reals as values holds.
    void read_reals(std::span<double> values);

    bool at_end();
    int line_number() const { return line_number_; }
    const std::string& file_name() const { return file_name_; }

private:
    bool load_line(std::string& line);
    std::string_view next_token();
    [[noreturn]] void throw_end_of_file() const;
    [[noreturn]] void throw_conversion(std::string_view token) const;

    std::istream& input_;
    std::string file_name_;
    std::string current_line_;
    std::size_t position_ = 0;
    bool list_open_ = false;
    int line_number_ = 0;
};

// Reads a whole word as a real in the usual decimal and exponent forms
// ("12", "-1.5", ".5", "2.", "1E-3", "1.0d2"); nothing else may follow.
bool parse_free_format_real(std::string_view word, double& value);

}  // namespace sintrel
