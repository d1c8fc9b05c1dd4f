#pragma once

#include <string>
#include <vector>

#include "engine/run_context.h"

namespace sintrel {

// Exit statuses of the console program: 0 only for a normal end.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitInputError = 2;     // input file, command line, close-encounter files
inline constexpr int kExitDataFileError = 3;  // a physical data file missing or damaged
inline constexpr int kExitRunStopped = 4;     // the run could not go on, or a file not written

// One whole engine run: command line to result files. argv follows main's
// convention (argv[0] is the program name). The run talks on standard output
// and reads the key press after a fatal stop from standard input. Returns
// the exit status.
int engine_main(int argc, const char* const* argv);

// The same run with its arguments (without the program name) in a given
// context. A fatal stop ends it after its message (and, for missing files,
// after "Push RETURN key" and one line read from context.keys; a closed or
// exhausted input ends the wait at once), followed by a line with the exit
// status it returns.
int run_engine(const std::vector<std::string>& arguments, const RunContext& context);

}  // namespace sintrel
