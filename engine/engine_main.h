#pragma once

#include <string>
#include <vector>

#include "engine/run_context.h"

namespace sintrel {

// One whole engine run: command line to result files. argv follows main's
// convention (argv[0] is the program name). The run talks on standard output
// and reads the key press after a fatal stop from standard input.
void engine_main(int argc, const char* const* argv);

// The same run with its arguments (without the program name) in a given
// context. A fatal stop ends it after its message (and, for missing files,
// after "Push RETURN key" and one line read from context.keys; a closed or
// exhausted input ends the wait at once).
void run_engine(const std::vector<std::string>& arguments, const RunContext& context);

}  // namespace sintrel
