#include "gui/results/exp_load.h"

#include <stdexcept>
#include <system_error>

#include "gui/results/exp_copy.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_head_skips.h"

namespace korvane {
namespace {

// A re-reading never asks: its channel mode is fixed and the dose is off.
class NoQuestions : public ExpReadQuestions {
public:
    bool NormalizeDose(const std::string& question) override { throw Unexpected(question); }
    bool XAxisIsChannelNumber(const std::string& question) override { throw Unexpected(question); }

private:
    static std::logic_error Unexpected(const std::string& question) {
        return std::logic_error("A re-reading asked: " + question);
    }
};

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<ExpAddResult> AddExpData(ExpSlots& slots, const std::filesystem::path& file,
                                       ExpReadSettings settings, ExpReadQuestions& questions,
                                       const std::filesystem::path& result_folder) {
    const std::optional<std::size_t> slot = slots.LowestFree();
    if (!slot || !IsFile(file)) return std::nullopt;
    settings.header_lines = DetectHeadSkips(file);
    const ExpReadResult read = ReadExpData(file, settings, questions);
    const std::filesystem::path copy = ExpCopyPath(result_folder, *slot);
    WriteExpCopy(copy, read.points, read.kept_header_lines, settings.header_lines,
                 settings.kev_per_channel);
    slots.Occupy(*slot, file, copy, CopyHeaderLines(read.kept_header_lines, settings.header_lines),
                 read.channel_numbers);
    return ExpAddResult{.slot = *slot, .header_lines = settings.header_lines};
}

std::optional<std::size_t> AddExpDataDetail(ExpSlots& slots) {
    const std::optional<std::size_t> slot = slots.LowestFreeDetail();
    if (slot) slots.ShowOnDetail(*slot);
    return slot;
}

std::vector<ExpRereadFailure> RereadExpData(ExpSlots& slots, const ExpReadSettings& settings,
                                            const std::filesystem::path& result_folder) {
    std::vector<ExpRereadFailure> failures;
    NoQuestions no_questions;
    for (std::size_t slot : slots.SlotsInUse()) {
        ExpSlot& one = slots[slot];
        ExpReadSettings again = settings;
        again.ask_dose = false;
        again.channel_mode = one.channel_numbers ? ChannelMode::Channel : ChannelMode::Energy;
        try {
            const ExpReadResult read = ReadExpData(one.source_file, again, no_questions);
            const std::filesystem::path copy = ExpCopyPath(result_folder, slot);
            WriteExpCopy(copy, read.points, read.kept_header_lines, again.header_lines,
                         again.kev_per_channel);
            one.energy_copy = copy;
            one.copy_header_lines = CopyHeaderLines(read.kept_header_lines, again.header_lines);
        } catch (const ExpDataError& error) {
            failures.push_back({.slot = slot, .message = error.what()});
        }
    }
    return failures;
}

}  // namespace korvane
