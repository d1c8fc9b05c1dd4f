#include "gui/results/series_loaders.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

namespace korvane {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) return false;
    }
    return true;
}

enum class BlankLines { PassOver, EndBlock };

// Reads the file line by line: every line with `Count` leading numbers gives
// them to `add`; a blank line ends the current block when asked to; the first
// other line ends the reading.
template <std::size_t Count, typename Add>
Series ReadSeries(const std::filesystem::path& path, BlankLines blank_lines, Add add) {
    Series series;
    std::ifstream file(path);
    if (!file) return series;
    Curve block;
    auto close_block = [&series, &block] {
        if (!block.empty()) series.curves.push_back(std::move(block));
        block.clear();
    };
    std::string line;
    while (std::getline(file, line)) {
        if (IsBlankLine(line)) {
            if (blank_lines == BlankLines::EndBlock) close_block();
            continue;
        }
        std::array<double, Count> values{};
        if (LeadingNumbers(line, values) < Count) break;
        block.push_back(add(values));
    }
    close_block();
    return series;
}

}  // namespace

std::size_t LeadingNumbers(std::string_view line, std::span<double> values) {
    std::size_t found = 0;
    std::size_t pos = 0;
    while (found < values.size()) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        // A plus sign is allowed in front of a number, as C's reader does.
        if (pos < line.size() && line[pos] == '+') ++pos;
        double value = 0.0;
        const char* begin = line.data() + pos;
        const auto [end, error] = std::from_chars(begin, line.data() + line.size(), value);
        if (error != std::errc() || !std::isfinite(value)) break;
        values[found++] = value;
        pos = static_cast<std::size_t>(end - line.data());
    }
    return found;
}

Series LoadEnergySpectrum(const std::filesystem::path& path, const YieldScale& scale) {
    return ReadSeries<2>(path, BlankLines::PassOver, [&scale](const std::array<double, 2>& v) {
        return SeriesPoint{v[0], scale.SimulatedYield(v[0], v[1])};
    });
}

Series LoadLayerSpectra(const std::filesystem::path& path, const YieldScale& scale) {
    return ReadSeries<2>(path, BlankLines::EndBlock, [&scale](const std::array<double, 2>& v) {
        return SeriesPoint{v[0], scale.SimulatedYield(v[0], v[1])};
    });
}

Series LoadDepthProfileA(const std::filesystem::path& path) {
    return ReadSeries<2>(path, BlankLines::PassOver, [](const std::array<double, 2>& v) {
        return SeriesPoint{v[0], v[1]};
    });
}

Series LoadDepthProfileE15(const std::filesystem::path& path) {
    return ReadSeries<3>(path, BlankLines::PassOver, [](const std::array<double, 3>& v) {
        return SeriesPoint{v[0], v[1]};
    });
}

}  // namespace korvane
