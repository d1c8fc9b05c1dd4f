#include "gui/results/regions_of_interest.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace korvane {

std::optional<std::size_t> RegionList::StartMarking() {
    if (regions_.size() >= kMaxRegions) return std::nullopt;
    being_marked_ = regions_.size();
    regions_.emplace_back();
    return being_marked_;
}

void RegionList::AddLine(double x, ResultsTab tab) {
    Region& region = regions_.at(*being_marked_);
    region.marker_x.push_back(x);
    if (!region.tab) region.tab = tab;
}

void RegionList::PlaceStartLine(double x, ResultsTab tab) {
    if (!being_marked_) return;
    AddLine(x, tab);
}

std::optional<std::size_t> RegionList::PlaceEndLine(double x, ResultsTab tab) {
    if (!being_marked_) return std::nullopt;
    AddLine(x, tab);
    const std::optional<std::size_t> finished = being_marked_;
    being_marked_.reset();
    return finished;
}

std::optional<std::size_t> RegionList::DeleteLast() {
    if (regions_.empty()) return std::nullopt;
    const std::size_t last = regions_.size() - 1;
    regions_.pop_back();
    if (being_marked_ == last) being_marked_.reset();
    return last;
}

std::optional<Range> RegionList::Interval(std::size_t region) const {
    if (region >= regions_.size() || regions_[region].marker_x.empty()) return std::nullopt;
    const auto [lowest, highest] =
        std::minmax_element(regions_[region].marker_x.begin(), regions_[region].marker_x.end());
    return Range{*lowest, *highest};
}

const std::vector<double>& RegionList::MarkerLines(std::size_t region) const {
    if (region >= regions_.size()) {
        throw std::out_of_range("No region of interest number " + std::to_string(region + 1));
    }
    return regions_[region].marker_x;
}

std::optional<ResultsTab> RegionList::MarkerTab(std::size_t region) const {
    if (region >= regions_.size()) return std::nullopt;
    return regions_[region].tab;
}

Rgb RegionColour(std::size_t region) {
    return kElementLineColours.at(region % kElementLineColours.size());
}

}  // namespace korvane
