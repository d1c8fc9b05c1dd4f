#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/results/series.h"

namespace korvane::testing {

// The "x y" pairs of a text file after its first header_lines lines, read
// independently of the program's own readers.
inline std::vector<SeriesPoint> PointsAfterHeader(const std::filesystem::path& path,
                                                  int header_lines) {
    std::ifstream file(path);
    std::string line;
    for (int skipped = 0; skipped < header_lines && std::getline(file, line); ++skipped) {
    }
    std::vector<SeriesPoint> points;
    double x = 0, y = 0;
    while (file >> x >> y) points.push_back({x, y});
    return points;
}

}  // namespace korvane::testing
