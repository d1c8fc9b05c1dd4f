#pragma once

#include <string>
#include <vector>

#include "engine/engine_state.h"

namespace sintrel {

// The file names of the command line; "NULL" where not given.
struct CommandLine {
    FileName input{"NULL"};
    FileName close_encounter_in{"NULL"};
    FileName close_encounter_out{"NULL"};
};

// The ten lines of the usage text (without the leading blank of the log).
std::vector<std::string> usage_lines();

// Reads option-value pairs "-s" (input file), "-in" and "-out"
// (close-encounter files); a later pair overrides an earlier one. An odd
// number of arguments, an unknown option, or a value longer than a file name
// field stops the run (EngineStop) with the usage text. The arguments exclude
// the program name.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

}  // namespace sintrel
