#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "gui/results/exp_slots.h"
#include "gui/results/series.h"
#include "gui/results/yield_scale.h"

// DrawExpData and DrawExpDataDetail, data side: what each measured
// spectrum's series shows.
namespace korvane {

// The points of a slot's series on an energy tab (kExpEnergyTab or
// kExpDetailTab), read from its energy copy below the copy's own header
// lines, smoothed over the scroll bar's position and scaled. Nothing, and the
// series is left as it is, when the slot's box on that tab is hidden, its
// energy copy does not exist, or, on the Detail tab, its source file no
// longer exists.
std::optional<std::vector<SeriesPoint>> ExpSeriesPoints(const ExpSlot& slot, std::size_t tab,
                                                        int smoothing, const YieldScale& scale);

}  // namespace korvane
