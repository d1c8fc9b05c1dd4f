// Fuzz target: the fit job file (JSON). A bad job must end in FitError
// naming the file and key; nothing else may escape.

#include <cstddef>
#include <cstdint>

#include "fit/fit_error.h"
#include "fit/fit_job.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)korvane::fit::ParseFitJob(korvane::fuzz::text_of(data, size),
                                        "/nonexistent-folder/job.json");
    } catch (const korvane::fit::FitError&) {
    }
    return 0;
}
