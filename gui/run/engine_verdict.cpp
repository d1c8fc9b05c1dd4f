#include "gui/run/engine_verdict.h"

#include <vector>

#include "gui/run/engine_command.h"

namespace korvane {
namespace {

std::string_view Trimmed(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// The log's non-blank lines, trimmed, last line first.
std::vector<std::string_view> LinesFromTheEnd(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t start = text.rfind('\n', end - 1);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        if (const std::string_view line = Trimmed(text.substr(from, end - from)); !line.empty())
            lines.push_back(line);
        if (start == std::string_view::npos) break;
        end = start;
    }
    return lines;
}

// The last lines of the log, in their order, without the prompt.
std::string StopMessage(const std::vector<std::string_view>& from_the_end) {
    std::vector<std::string_view> quoted;
    for (const std::string_view line : from_the_end) {
        if (line == kReturnKeyPrompt) continue;
        if (static_cast<int>(quoted.size()) == kStopMessageLines) break;
        quoted.push_back(line);
    }
    std::string message;
    for (auto line = quoted.rbegin(); line != quoted.rend(); ++line) {
        if (!message.empty()) message += "\n";
        message += *line;
    }
    return message;
}

bool IsEnergyLossSummaryLine(std::string_view line) {
    for (const std::string_view label : kEnergyLossSummaryLabels) {
        if (line.starts_with(label)) return true;
    }
    return false;
}

// The log closes with the keyword summary: its last line, followed by the
// energy-loss lines only.
bool EndsWithKeywordSummary(const std::vector<std::string_view>& from_the_end) {
    for (const std::string_view line : from_the_end) {
        if (line.starts_with(kLastSummaryLabel)) return true;
        if (!IsEnergyLossSummaryLine(line)) return false;
    }
    return false;
}

std::string WithLine(std::string text, const std::string& line) {
    if (line.empty()) return text;
    if (!text.empty()) text += "\n";
    return text + line;
}

}  // namespace

std::optional<std::string> EngineRunFailure(const EngineEnd& end, std::string_view log_text) {
    const std::vector<std::string_view> lines = LinesFromTheEnd(log_text);
    if (end.signal) return WithLine(StopMessage(lines), end.AbnormalEndNote());
    if (end.exit_code && *end.exit_code != 0) {
        return WithLine(StopMessage(lines), std::string(kEngineProgramName) +
                                                " ended with exit status " +
                                                std::to_string(*end.exit_code) + ".");
    }
    if (lines.empty()) return std::string(kEngineProgramName) + " wrote nothing.";
    if (lines.front() == kReturnKeyPrompt || !EndsWithKeywordSummary(lines)) {
        return StopMessage(lines);
    }
    return std::nullopt;
}

}  // namespace korvane
