#pragma once

#include <optional>
#include <vector>

// The data of one chart series: points in file order, in one or more curves.
// A series drawn as one line has one curve; the layer spectra of the Detail
// tab have one curve per block of the file, so that the line breaks between
// them.
namespace korvane {

struct SeriesPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

using Curve = std::vector<SeriesPoint>;

struct Series {
    std::vector<Curve> curves;  // none empty

    bool Empty() const { return curves.empty(); }
    std::size_t PointCount() const;
    // Every point, curve after curve.
    std::vector<SeriesPoint> Points() const;
};

struct Range {
    double min = 0.0;
    double max = 0.0;
    friend bool operator==(const Range&, const Range&) = default;
};

// Smallest and largest x and y over the series given; nothing when they hold
// no point.
std::optional<Range> XRange(const std::vector<const Series*>& series);
std::optional<Range> YRange(const std::vector<const Series*>& series);

// The series' value at x: the straight line between the two neighbouring
// points of the first curve that spans x (in either direction of x), the
// point's own value at a point. Nothing where no curve spans x.
std::optional<double> ValueAt(const Series& series, double x);

}  // namespace korvane
