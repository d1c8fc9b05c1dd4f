#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "gui/run/engine_process.h"

// Whether an engine run ended normally. The engine ends every normal run with
// its keyword summary; a run it stops early ends its log with the reason
// instead (for a missing data file followed by "Push RETURN key"), and a
// stop may also come with a non-zero exit status or a signal.
namespace korvane {

// The last of the eleven lines of the keyword summary, which closes every
// normal run's log...
inline constexpr std::string_view kLastSummaryLabel = "Pileup correction";
// ...but for one line after it for each energy-loss choice the keyword line
// names (RK4 or TAYLOR4, STRPROP).
inline constexpr std::array<std::string_view, 2> kEnergyLossSummaryLabels{"Energy-loss Steps",
                                                                          "Straggling Propagation"};
// The engine's prompt after a stop about a missing data file.
inline constexpr std::string_view kReturnKeyPrompt = "Push RETURN key";
// At most this many lines of the log's end are quoted as the engine's message.
inline constexpr int kStopMessageLines = 4;

// Why the run failed, for the user: the engine's own message (the last lines
// of its log before the prompt) and, where there is one, the exit status or
// signal. Nothing when the run ended normally.
std::optional<std::string> EngineRunFailure(const EngineEnd& end, std::string_view log_text);

}  // namespace korvane
