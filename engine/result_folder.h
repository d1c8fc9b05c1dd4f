#pragma once

#include "engine/run_context.h"

namespace sintrel {

// The result folder "spc" must exist in the working folder: creates (or
// opens) the file "spc/tmp" and closes it again. Throws EngineStop ("Please
// make directory", "Ex.> mkdir spc", then the key-press wait) when it cannot.
void check_result_folder(const RunContext& context);

}  // namespace sintrel
