#include "engine/result_folder.h"

#include <fstream>

#include "engine/engine_stop.h"

namespace sintrel {

void check_result_folder(const RunContext& context) {
    std::ofstream probe(context.working_folder / "spc" / "tmp", std::ios::app);
    if (!probe)
        throw EngineStop({"Please make directory", "Ex.> mkdir spc"}, /*wait_for_key=*/true);
}

}  // namespace sintrel
