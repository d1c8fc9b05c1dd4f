#pragma once

#include <filesystem>

#include "engine/engine_state.h"
#include "engine/run_result.h"

namespace sintrel {

// Sums the ten element spectra into spectra.total, channel by channel over
// all channels, as written yields (the accumulated values times the mode's
// spectrum sign), so the total holds non-negative counts.
void sum_total_spectrum(EngineState& state);

// The totals of a run into `result`: sums the total spectrum, keeps its
// non-empty range within the mode's channels, and with the pile-up option
// (PILON) runs apply_pileup over the range from the first non-empty channel
// a to twice the last one, 2b, keeping the counts taken from (D) and added
// to (P) each channel.
void collect_totals(EngineState& state, RunResult& result);

// Writes "meis.spc" and "meis.eng" over the total's range; "meis.spup" and
// "meis.epup" are created too and stay empty. With pile-up the range runs to
// 2b, and the files hold T - D + P ("meis.spc", "meis.eng") and P
// ("meis.spup", "meis.epup"), the form of each line chosen on the
// uncorrected total T. Channels past the mode's last channel have no direct
// yield (T = 0) and take their energy from the continued scale. Throws
// std::runtime_error naming the file when a file cannot be written.
void write_total_files(const RunResult& result, const std::filesystem::path& result_folder);

}  // namespace sintrel
