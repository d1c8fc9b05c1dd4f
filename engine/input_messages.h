#pragma once

#include <string>
#include <vector>

#include "engine/free_format_reader.h"

namespace sintrel {

// The help texts the input reader prints before it stops. Each string is
// one line of the run log (without its leading blank).

std::vector<std::string> missing_density_lines();
std::vector<std::string> channel_line_help();
std::vector<std::string> emg_ratio_help();          // the straggling line could not be read
std::vector<std::string> emg_ratio_zero_help();     // EMG with an EMG ratio of 0
std::vector<std::string> detector_geometry_help();  // bad distance/diameter line
std::vector<std::string> pileup_fraction_help();    // bad pile-up line with PILON

// The line of a free-format read that failed: the file ended too early, or a
// value is not a number. Names the file and the line.
std::string read_error_line(const FreeFormatError& error);

}  // namespace sintrel
