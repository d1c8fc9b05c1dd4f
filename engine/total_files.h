#pragma once

#include <filesystem>

#include "engine/engine_state.h"

namespace sintrel {

// Sums the ten element spectra into spectra.total, channel by channel over
// all channels, as written yields (the accumulated values times the mode's
// spectrum sign), so the total holds non-negative counts.
void sum_total_spectrum(EngineState& state);

// The final totals of a run: sums the total spectrum, finds its non-empty
// range within the mode's channels and writes "meis.spc" and "meis.eng" over
// it; "meis.spup" and "meis.epup" are created too and stay empty.
// With the pile-up option (PILON) the range runs from the first non-empty
// channel a to twice the last one, 2b; apply_pileup fills spectra.pileup_removed
// (D) and spectra.pileup_added (P), and the files hold T - D + P ("meis.spc",
// "meis.eng") and P ("meis.spup", "meis.epup"), the form of each line chosen
// on the uncorrected total T. Channels past the mode's last channel have no
// direct yield (T = 0) and take their energy from the continued scale.
// Throws std::runtime_error naming the file when a file cannot be written.
void write_total_files(EngineState& state, const std::filesystem::path& result_folder);

}  // namespace sintrel
