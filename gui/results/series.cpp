#include "gui/results/series.h"

#include <algorithm>

namespace korvane {
namespace {

template <typename Coordinate>
std::optional<Range> RangeOf(const std::vector<const Series*>& series, Coordinate coordinate) {
    std::optional<Range> range;
    for (const Series* one : series) {
        for (const Curve& curve : one->curves) {
            for (const SeriesPoint& point : curve) {
                const double value = coordinate(point);
                if (!range) {
                    range = Range{value, value};
                } else {
                    range->min = std::min(range->min, value);
                    range->max = std::max(range->max, value);
                }
            }
        }
    }
    return range;
}

}  // namespace

std::size_t Series::PointCount() const {
    std::size_t count = 0;
    for (const Curve& curve : curves) count += curve.size();
    return count;
}

std::vector<SeriesPoint> Series::Points() const {
    std::vector<SeriesPoint> points;
    for (const Curve& curve : curves) points.insert(points.end(), curve.begin(), curve.end());
    return points;
}

std::optional<Range> XRange(const std::vector<const Series*>& series) {
    return RangeOf(series, [](const SeriesPoint& point) { return point.x; });
}

std::optional<Range> YRange(const std::vector<const Series*>& series) {
    return RangeOf(series, [](const SeriesPoint& point) { return point.y; });
}

std::optional<double> ValueAt(const Series& series, double x) {
    for (const Curve& curve : series.curves) {
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const SeriesPoint& a = curve[i];
            if (a.x == x) return a.y;
            if (i + 1 == curve.size()) break;
            const SeriesPoint& b = curve[i + 1];
            if ((a.x < x && x < b.x) || (b.x < x && x < a.x))
                return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return std::nullopt;
}

}  // namespace korvane
