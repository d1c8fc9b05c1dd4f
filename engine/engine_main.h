#pragma once

namespace sintrel {

// One whole engine run: command line to result files. argv follows main's
// convention (argv[0] is the program name).
void engine_main(int argc, const char* const* argv);

}  // namespace sintrel
