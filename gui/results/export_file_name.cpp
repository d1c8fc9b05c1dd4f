#include "gui/results/export_file_name.h"

namespace korvane {
namespace {

constexpr std::string_view kPatternStart = "(*.";

}  // namespace

std::string FilterSuffix(std::string_view filter) {
    const std::size_t start = filter.rfind(kPatternStart);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + kPatternStart.size();
    const std::size_t end = filter.find_first_of(" )", from);
    if (end == std::string_view::npos) return {};
    const std::string_view suffix = filter.substr(from, end - from);
    if (suffix.find_first_of("*?") != std::string_view::npos) return {};
    return std::string(suffix);
}

std::filesystem::path WithTypeSuffix(const std::filesystem::path& typed, std::string_view suffix) {
    if (suffix.empty() || typed.has_extension()) return typed;
    std::filesystem::path named = typed;
    named += ".";
    named += std::string(suffix);
    return named;
}

std::string ReplaceFileQuestion(const std::filesystem::path& path) {
    return path.string() + "  already exists.\nDo you want to replace it?";
}

}  // namespace korvane
