#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "engine/engine_state.h"
#include "engine/engine_stop.h"
#include "engine/physics_data.h"
#include "engine/run_input.h"
#include "engine/run_result.h"

namespace sintrel {

// A run that cannot go on. Its lines are the messages the run log shows;
// the simulation's log up to the stop is in the RunResult of no run, so the
// error carries it too.
class SimulationError : public EngineStop {
public:
    SimulationError(const EngineStop& stop, std::string log_so_far)
        : EngineStop(stop), log_(std::move(log_so_far)) {}

    // The run log written before the stop.
    const std::string& log() const { return log_; }

private:
    std::string log_;
};

// Simulates one run in memory: the energy scale, the incident pass, every
// element column with its sub-angles, isotopes and slabs, the totals and
// pile-up, and the run log. Reads no file except the physical data files
// that `data` reads once on their first use; writes none. Any number of
// simulations may run at once on different threads with one PhysicsData.
// Throws SimulationError for a run that cannot go on. When live_log is
// given, every log line also goes there as it is made.
RunResult simulate(const RunInput& input, const PhysicsData& data,
                   std::ostream* live_log = nullptr);

// simulate() with the element columns shared between threads: each group
// of columns (0-based indices of present columns; together every present
// column once) runs on a thread of its own, on a run state of its own, and
// the results are put together in column order, so that every spectrum,
// total and pile-up value is exactly simulate()'s. For a caller that waits
// for one simulation while cores are idle (a fit trying a step); each group
// repeats the run's preparation and incident pass. The run log is not kept
// (empty). A run that stops throws as simulate() does. Throws
// std::invalid_argument for groups that miss a present column, name one
// twice or name an empty one.
RunResult simulate_column_groups(const RunInput& input, const PhysicsData& data,
                                 const std::vector<std::vector<int>>& groups);

// The present element columns of `input` dealt into `group_count` groups of
// about equal work for simulate_column_groups: a column's exit walks reach
// down to the deepest slab that holds it, so that depth is its weight; the
// heaviest goes first, each to the lightest group. Groups that get no
// column are left out (one column: one group).
std::vector<std::vector<int>> deal_columns_by_depth(const RunInput& input, int group_count);

// The two halves of simulate, for the console program, which writes its
// check and depth files between them. prepare_run makes the run state of an
// input: derived values, diffusion of the target, isotopes of the columns.
// run_prepared runs the simulation on it. Both throw EngineStop.
std::unique_ptr<EngineState> prepare_run(const RunInput& input, const PhysicsData& data,
                                         std::ostream& log);
RunResult run_prepared(EngineState& state, const PhysicsData& data, std::ostream& log);

}  // namespace sintrel
