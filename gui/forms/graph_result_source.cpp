#include "gui/forms/graph_result_source.h"

namespace korvane {

std::size_t GraphSeriesData::PointCount() const {
    std::size_t count = 0;
    for (const auto& block : blocks) count += block.size();
    return count;
}

}  // namespace korvane
