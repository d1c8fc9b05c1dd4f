// Fuzz target: a measured-spectrum file as the results window reads it,
// with the header lines detected, then read as energies, as channel numbers
// with a calibration, and with both questions answered Yes and the dose
// taken from the first header line. A bad file must end in ExpDataError; a
// spectrum that is read must keep the bounds of its numbers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "gui/model/number_text.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_head_skips.h"
#include "gui/results/exp_point_limits.h"
#include "gui/results/exp_read.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class AnswerYes : public korvane::ExpReadQuestions {
public:
    bool NormalizeDose(const std::string&) override { return true; }
    bool XAxisIsChannelNumber(const std::string&) override { return true; }
};

void check_result(const korvane::ExpReadResult& result) {
    using korvane::fuzz::wrong_result;
    if (result.points.size() > korvane::kMaxExpPoints) wrong_result("too many points kept");
    if (result.kept_header_lines.size() > korvane::kMaxKeptHeaderLines)
        wrong_result("too many header lines kept");
    if (!std::isfinite(result.dose_factor)) wrong_result("dose factor not finite");
    for (const auto& point : result.points) {
        if (!(std::fabs(point.x) <= korvane::kMaxExpAbscissa)) wrong_result("energy out of bounds");
        if (!(std::fabs(point.y) <= korvane::kMaxExpCountMagnitude))
            wrong_result("count out of bounds");
    }
}

void read_and_check(const std::filesystem::path& file, const korvane::ExpReadSettings& settings) {
    AnswerYes questions;
    try {
        check_result(korvane::ReadExpData(file, settings, questions));
    } catch (const korvane::ExpDataError&) {
    } catch (const korvane::NumberFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const korvane::fuzz::ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "measured.dat";
    korvane::fuzz::write_bytes(file, korvane::fuzz::text_of(data, size));

    korvane::ExpReadSettings settings;
    try {
        settings.header_lines = korvane::DetectHeadSkips(file);
    } catch (const korvane::ExpDataError&) {
        return 0;
    }
    settings.channel_mode = korvane::ChannelMode::Energy;
    read_and_check(file, settings);

    settings.channel_mode = korvane::ChannelMode::Channel;
    settings.offset_channel = 12.5;
    settings.kev_per_channel = 1.7;
    read_and_check(file, settings);

    settings.channel_mode = korvane::ChannelMode::Ask;
    settings.header_lines = 1;
    settings.dose = korvane::DoseSetting{true, 1, 2};
    settings.main_dose_text = "10";
    read_and_check(file, settings);
    return 0;
}
