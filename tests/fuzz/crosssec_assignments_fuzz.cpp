// Fuzz target: the assignment file "crosssec.dat". A bad file must end in
// FileLineError; an assignment it accepts must have a Z from 1 to 103, a
// positive mass below 300 amu.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "engine/crosssec/crosssec_assignments.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kLastZ = 103;
constexpr double kMassBound_amu = 300.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korvane::fuzz::wrong_result;
    std::istringstream input(korvane::fuzz::text_of(data, size));
    try {
        const auto assignments =
            sintrel::read_crosssec_assignments(input, "crosssec.dat", "/nonexistent-folder");
        for (const auto& assignment : assignments) {
            if (assignment.z < 1 || assignment.z > kLastZ) wrong_result("Z out of range");
            if (!std::isfinite(assignment.mass_amu) || assignment.mass_amu <= 0.0 ||
                assignment.mass_amu >= kMassBound_amu)
                wrong_result("mass out of range");
        }
    } catch (const sintrel::FileLineError&) {
    }
    return 0;
}
