// Fuzz target: the close-encounter probability files. One input holds the
// incoming file, a line "%%" and the outgoing file (without that line the
// run has no outgoing file). They replace the target of the bundled MEIS
// close-encounter example's input file; the run is read and, when its
// target is small, simulated and checked like any whole run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/fuzz/engine_fuzz_run.h"

namespace {

constexpr std::string_view kFileSeparator = "\n%%\n";
constexpr std::string_view kIncomingName = "in.pcl";
constexpr std::string_view kOutgoingName = "out.pcl";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const korvane::fuzz::ScratchFolder folder;
    const std::string text = korvane::fuzz::text_of(data, size);
    sintrel::RunFiles files;
    std::filesystem::copy_file(
        std::filesystem::path(KORVANE_SOURCE_DIR) / "examples/meis-pcl-si/strag.dat",
        folder.path() / std::string(files.input.trimmed()));
    const auto separator = text.find(kFileSeparator);
    korvane::fuzz::write_bytes(folder.path() / kIncomingName, text.substr(0, separator));
    files.close_encounter_in = kIncomingName;
    if (separator != std::string::npos) {
        korvane::fuzz::write_bytes(folder.path() / kOutgoingName,
                                   text.substr(separator + kFileSeparator.size()));
        files.close_encounter_out = kOutgoingName;
    }
    const auto input = korvane::fuzz::read_input_in(folder.path(), files);
    if (input) korvane::fuzz::simulate_small_and_check(*input);
    return 0;
}
