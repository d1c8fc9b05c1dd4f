// Fuzz target: the engine input file ("strag.dat") through the engine's
// reader. A bad input must end in EngineStop; nothing else may escape.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/engine_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const korvane::fuzz::ScratchFolder folder;
    const sintrel::RunFiles files;
    korvane::fuzz::write_bytes(folder.path() / std::string(files.input.trimmed()),
                               korvane::fuzz::text_of(data, size));
    (void)korvane::fuzz::read_input_in(folder.path(), files);
    return 0;
}
