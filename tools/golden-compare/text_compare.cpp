#include "tools/golden-compare/text_compare.h"

#include <algorithm>
#include <optional>

#include "tools/golden-compare/line_tokens.h"

namespace korvane::golden {
namespace {

constexpr const char* kNoField = "(none)";

// The file's lines without their line ends ("\n" or "\r\n"); a final line end
// does not start another line.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool tokens_agree(const LineToken& expected, const LineToken& actual, const Tolerance& tolerance) {
    if (expected.is_number() && actual.is_number())
        return numbers_agree(expected, actual, tolerance);
    return expected.kind == actual.kind && expected.spelling == actual.spelling;
}

// The first differing field of two present lines, or nothing when they agree.
std::optional<LineDifference> compare_lines(std::string_view expected, std::string_view actual,
                                            const Tolerance& tolerance) {
    const std::vector<LineToken> expected_tokens = split_line_tokens(expected);
    const std::vector<LineToken> actual_tokens = split_line_tokens(actual);
    const std::size_t common = std::min(expected_tokens.size(), actual_tokens.size());
    std::size_t field = 0;
    while (field < common && tokens_agree(expected_tokens[field], actual_tokens[field], tolerance))
        ++field;
    if (field == common && expected_tokens.size() == actual_tokens.size()) return std::nullopt;
    LineDifference difference;
    difference.expected_line = std::string(expected);
    difference.actual_line = std::string(actual);
    difference.field_number = field + 1;
    difference.expected_field =
        field < expected_tokens.size() ? expected_tokens[field].spelling : kNoField;
    difference.actual_field =
        field < actual_tokens.size() ? actual_tokens[field].spelling : kNoField;
    return difference;
}

std::string first_field(std::string_view line) {
    const std::vector<LineToken> tokens = split_line_tokens(line);
    return tokens.empty() ? kNoField : tokens.front().spelling;
}

}  // namespace

TextComparison compare_texts(std::string_view expected, std::string_view actual,
                             const Tolerance& tolerance, std::size_t max_reported) {
    const std::vector<std::string_view> expected_lines = split_lines(expected);
    const std::vector<std::string_view> actual_lines = split_lines(actual);
    TextComparison comparison;
    comparison.expected_line_count = expected_lines.size();
    comparison.actual_line_count = actual_lines.size();
    const std::size_t line_count = std::max(expected_lines.size(), actual_lines.size());
    for (std::size_t i = 0; i < line_count; ++i) {
        std::optional<LineDifference> difference;
        if (i < expected_lines.size() && i < actual_lines.size()) {
            difference = compare_lines(expected_lines[i], actual_lines[i], tolerance);
        } else {
            difference.emplace();
            difference->expected_missing = i >= expected_lines.size();
            difference->actual_missing = i >= actual_lines.size();
            if (!difference->expected_missing) difference->expected_line = expected_lines[i];
            if (!difference->actual_missing) difference->actual_line = actual_lines[i];
            difference->field_number = 1;
            difference->expected_field = first_field(difference->expected_line);
            difference->actual_field = first_field(difference->actual_line);
        }
        if (!difference) continue;
        ++comparison.differing_line_count;
        if (comparison.reported.size() < max_reported) {
            difference->line_number = i + 1;
            comparison.reported.push_back(std::move(*difference));
        }
    }
    return comparison;
}

}  // namespace korvane::golden
