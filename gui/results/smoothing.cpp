#include "gui/results/smoothing.h"

#include <algorithm>
#include <cstddef>

namespace korvane {

std::vector<SeriesPoint> MovingAverage(const std::vector<SeriesPoint>& points, int half_width) {
    if (half_width <= 0) return points;
    const std::size_t half = static_cast<std::size_t>(half_width);
    std::vector<SeriesPoint> smoothed;
    smoothed.reserve(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::size_t first = k > half ? k - half : 0;
        const std::size_t end = std::min(points.size(), k + half + 1);
        SeriesPoint sum;
        for (std::size_t i = first; i < end; ++i) {
            sum.x += points[i].x;
            sum.y += points[i].y;
        }
        const auto count = static_cast<double>(end - first);
        smoothed.push_back({sum.x / count, sum.y / count});
    }
    return smoothed;
}

}  // namespace korvane
