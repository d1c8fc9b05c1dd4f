#include "engine/engine_main.h"

#include <cstdio>

namespace sintrel {

void engine_main(int /*argc*/, const char* const* /*argv*/) { std::printf(" Version : 0.98.32\n"); }

}  // namespace sintrel
