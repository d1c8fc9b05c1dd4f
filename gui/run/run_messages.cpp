#include "gui/run/run_messages.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "gui/run/run_error.h"

namespace korvane {
namespace {

// Up to this many lines the whole output fits the memo: no scrolling.
constexpr std::size_t kLinesShownWithoutScrolling = 9;

}  // namespace

std::size_t CountLines(std::string_view text) {
    const auto line_ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const bool open_last_line = !text.empty() && text.back() != '\n';
    return line_ends + (open_last_line ? 1 : 0);
}

std::size_t StdoutScrollSteps(std::size_t line_count) {
    return line_count > kLinesShownWithoutScrolling ? line_count - kLinesShownWithoutScrolling : 0;
}

std::string ReadMessageFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw RunError("Cannot open " + path.string());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw RunError("Cannot read " + path.string());
    return text;
}

}  // namespace korvane
