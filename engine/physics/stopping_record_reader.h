#pragma once

#include <fstream>
#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "engine/data_files.h"

namespace sintrel {

// Reads the engine's tabulated data files the way a free-format (list-directed) read does:
// every read starts on a new line, numbers are separated by blanks, tabs or commas, a read
// that needs more numbers than its line holds goes on to the next lines, and numbers left
// over on the last line read are dropped. Malformed data stop the run with
// "Data File Error (<file>)" and the line concerned.
class ListDirectedReader {
public:
    ListDirectedReader(std::istream& in, std::string file_name);

    // Reads one line as text and discards it; false at the end of the file.
    bool skip_line();

    // Fills all of `values` from the next record. Returns false when the file ends before the
    // first number (blank lines are passed over); stops the run when it ends part-way or a
    // word is not a number.
    bool read_record(std::span<double> values);

    // Number of the last line read (1-based; 0 before the first read).
    int line_number() const { return line_number_; }
    const std::string& file_name() const { return file_name_; }

    // Stops the run with the data-file error of this file at the current line.
    [[noreturn]] void fail(const std::string& what) const;

private:
    std::istream& in_;
    std::string file_name_;
    int line_number_ = 0;
    std::string line_;  // the line being read, its buffer reused from line to line
};

// A whole word as a real, as a free-format read takes it (decimal or exponent form, the
// exponent letter E or D). False when the word is not a number.
bool parse_list_directed_real(std::string_view word, double& value);

// Opens a coefficient file found through `files`. When it does not exist the run stops with
// `missing_message` (the file's own "Cannot open file  ..." line), after the key-press wait
// when `wait_for_key` is set.
std::ifstream open_coefficient_file(const DataFileLocator& files, const std::string& name,
                                    const std::string& missing_message, bool wait_for_key);

}  // namespace sintrel
