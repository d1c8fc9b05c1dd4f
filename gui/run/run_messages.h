#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The engine's messages as the message window shows them after a run.
namespace korvane {

// Shown in the output memo while the engine computes.
inline constexpr std::string_view kWaitingMessage = "Wating for calculation...\n";

// The lines of a text as a memo counts them: every line end closes a line,
// and text after the last line end is one more line ("a\nb\n" and "a\nb"
// have 2, "" has 0).
std::size_t CountLines(std::string_view text);

// How many times the output memo is scrolled down one line (with a short
// pause each time) so that the end of the output comes into view line by
// line: L - 9 times for L lines, none below 10 lines.
std::size_t StdoutScrollSteps(std::size_t line_count);

// Pause between two scroll steps.
inline constexpr int kScrollPause_ms = 5;

// The whole content of a message file. Throws RunError naming the file when
// it cannot be read.
std::string ReadMessageFile(const std::filesystem::path& path);

}  // namespace korvane
