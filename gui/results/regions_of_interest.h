#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "gui/results/element_slots.h"
#include "gui/results/series.h"
#include "gui/results/series_styles.h"

// Regions of interest: intervals the user marks on a chart by dragging from a
// start line to an end line, so that the yield of every spectrum (or the
// amount of every element, on the areal-density chart) can be summed inside
// them. One list serves all tabs; a region keeps its interval when the tab
// changes and when a new run replaces the spectra.
namespace korvane {

inline constexpr std::size_t kMaxRegions = 10;

class RegionList {
public:
    // "Sum": a new region, numbered after the existing ones, is being marked
    // from now on; its number (0-based), or nothing when ten regions exist
    // already (then nothing changes).
    std::optional<std::size_t> StartMarking();

    // The mouse button went down (start line) or up (end line) at x, in
    // bottom-axis units, on the chart of `tab`. The end line finishes the
    // marking. Both do nothing while no region is being marked.
    void PlaceStartLine(double x, ResultsTab tab);
    // The number of the region just finished, or nothing.
    std::optional<std::size_t> PlaceEndLine(double x, ResultsTab tab);

    // "Delete": only the last region can go. Its number, or nothing when
    // there is none. A region still being marked is deleted with its marking.
    std::optional<std::size_t> DeleteLast();

    std::size_t Count() const { return regions_.size(); }
    // The region being marked, if any.
    std::optional<std::size_t> BeingMarked() const { return being_marked_; }

    // From the smallest to the largest x of the region's marker lines, so
    // the drag direction does not matter. Nothing for a region without a
    // line yet, or for a number at or past Count().
    std::optional<Range> Interval(std::size_t region) const;
    // The x of each marker line, in the order they were placed.
    const std::vector<double>& MarkerLines(std::size_t region) const;
    // The chart the region's lines are drawn on (the tab active when its
    // start line was placed); nothing before the first line.
    std::optional<ResultsTab> MarkerTab(std::size_t region) const;

private:
    struct Region {
        std::vector<double> marker_x;
        std::optional<ResultsTab> tab;
    };
    void AddLine(double x, ResultsTab tab);

    std::vector<Region> regions_;
    std::optional<std::size_t> being_marked_;
};

// Region r is drawn (and its row coloured) in line colour r of the element
// series.
Rgb RegionColour(std::size_t region);

}  // namespace korvane
