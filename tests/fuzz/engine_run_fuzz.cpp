// Fuzz target: a whole engine run. The input file is read as the console
// program reads it and, when its target is small, simulated; a run that ends
// normally must give finite spectra without negative counts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/engine_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const korvane::fuzz::ScratchFolder folder;
    const sintrel::RunFiles files;
    korvane::fuzz::write_bytes(folder.path() / std::string(files.input.trimmed()),
                               korvane::fuzz::text_of(data, size));
    const auto input = korvane::fuzz::read_input_in(folder.path(), files);
    if (input) korvane::fuzz::simulate_small_and_check(*input);
    return 0;
}
