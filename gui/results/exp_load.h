#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/results/exp_read.h"
#include "gui/results/exp_slots.h"

// Loading measured spectra into the ten slots, and re-reading them all when
// the calibration changes.
namespace korvane {

struct ExpAddResult {
    std::size_t slot = 0;
    // The detected header count: the experimental-data settings dialog's
    // "Head skips" shows it from now on.
    int header_lines = 0;
};

// AddExpData: the file goes to the lowest free slot. Its header lines are
// detected (the count in `settings` is replaced), it is read (asking what
// must be asked) and its energy copy is written into the result folder; then
// the slot takes the file and its Energy Spectra box is shown and checked.
// Nothing, and no slot taken, when all ten slots are in use or the file does
// not exist. Throws what ReadExpData and WriteExpCopy throw, leaving the slot
// free.
std::optional<ExpAddResult> AddExpData(ExpSlots& slots, const std::filesystem::path& file,
                                       ExpReadSettings settings, ExpReadQuestions& questions,
                                       const std::filesystem::path& result_folder);

// AddExpDataDetail: the lowest slot whose Detail box is hidden shows it,
// checked; nothing when all are shown.
std::optional<std::size_t> AddExpDataDetail(ExpSlots& slots);

// A slot that could not be re-read, and why.
struct ExpRereadFailure {
    std::size_t slot = 0;
    std::string message;
};

// RereadExpData: every slot in use is read again from its source file with
// the header count and calibration of `settings`, its own channel flag as
// channel mode and without any question about the dose (a normalisation
// made on the first reading is not applied twice); its energy copy is
// rewritten. A slot whose file is gone or no longer readable keeps its old
// copy and is reported; the others are re-read all the same.
std::vector<ExpRereadFailure> RereadExpData(ExpSlots& slots, const ExpReadSettings& settings,
                                            const std::filesystem::path& result_folder);

}  // namespace korvane
