#pragma once

#include <ostream>

#include "engine/run_options.h"

namespace sintrel {

// The summary of the options printed at the end of a run: an empty line,
// one line per option (label, choices, the option's word), an empty line.
void print_keyword_summary(const RunOptions& options, std::ostream& log);

}  // namespace sintrel
