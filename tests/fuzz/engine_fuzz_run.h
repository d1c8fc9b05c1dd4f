#pragma once

// The engine's side of the engine fuzz targets: an input read from a
// scratch folder as the console program reads it, and a whole simulation of
// a small target with the checks of a sound result.

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/input_reader.h"
#include "engine/physics_data.h"
#include "engine/run_context.h"
#include "engine/simulate.h"
#include "tests/fuzz/fuzz_support.h"

namespace korvane::fuzz {

// The shipped physical data files.
inline const std::filesystem::path kShippedDataFolder =
    std::filesystem::path(KORVANE_SOURCE_DIR) / "data";

// Only targets this small are simulated, so that a run takes milliseconds
// and the fuzzer tries many inputs; the reader sees every target.
inline constexpr int kMaxSimulatedSlabs = 12;

// The input of the files in `folder`; none when the reader stops, which is
// its documented answer to a bad input.
inline std::optional<sintrel::RunInput> read_input_in(const std::filesystem::path& folder,
                                                      const sintrel::RunFiles& files) {
    std::ostringstream log;
    std::istringstream keys;
    const sintrel::RunContext context{log, keys, folder,
                                      sintrel::DataFileLocator({kShippedDataFolder})};
    try {
        return sintrel::read_run_input(context, files);
    } catch (const sintrel::EngineStop&) {
        return std::nullopt;
    }
}

inline bool all_finite(const std::vector<double>& values) {
    for (double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

// Simulates a small target; a run that ends normally must give finite
// spectra and a total without negative counts.
inline void simulate_small_and_check(const sintrel::RunInput& input) {
    if (input.slabs.slab_count > kMaxSimulatedSlabs) return;
    const sintrel::PhysicsData data(sintrel::DataFileLocator({kShippedDataFolder}));
    sintrel::RunResult result;
    try {
        result = sintrel::simulate(input, data);
    } catch (const sintrel::EngineStop&) {
        return;  // SimulationError: a run that cannot go on says so
    }
    if (!all_finite(result.boundary_energy_eV)) wrong_result("channel boundary not finite");
    if (!all_finite(result.total.values)) wrong_result("total spectrum not finite");
    for (double counts : result.total.values)
        if (counts < 0.0) wrong_result("negative counts in the total spectrum");
    if (!all_finite(result.pileup_added.values) || !all_finite(result.pileup_removed.values))
        wrong_result("pile-up spectrum not finite");
    for (const auto& column : result.columns)
        if (!all_finite(column.element.values)) wrong_result("element spectrum not finite");
}

}  // namespace korvane::fuzz
