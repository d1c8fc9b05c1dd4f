#include "engine/simulate.h"

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/column_pass.h"
#include "engine/depth_profiles.h"
#include "engine/derived_values.h"
#include "engine/fortran_format.h"
#include "engine/isotope_table.h"
#include "engine/physics/energy_loss.h"
#include "engine/repeated_warnings.h"
#include "engine/result_files.h"
#include "engine/run_passes.h"
#include "engine/run_physics_setup.h"
#include "engine/slab_pass.h"
#include "engine/total_files.h"

namespace sintrel {

namespace {

constexpr char kIncidentHeading[] = "Incident Straggling & Stoppig Calc.";
constexpr char kSlabHeading[] = "Z2,   AM2,      Avan., Layer, Emer. Energy(keV)";

void print_free(std::ostream& log, std::string_view text) {
    log << (FreeLine() << text).str() << "\n";
}

// Sends what is written to two stream buffers.
class TeeBuffer : public std::streambuf {
public:
    TeeBuffer(std::streambuf* first, std::streambuf* second) : first_(first), second_(second) {}

protected:
    int overflow(int character) override {
        if (character == traits_type::eof()) return traits_type::not_eof(character);
        const auto ch = traits_type::to_char_type(character);
        if (first_->sputc(ch) == traits_type::eof() || second_->sputc(ch) == traits_type::eof())
            return traits_type::eof();
        return character;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::streamsize written = first_->sputn(text, count);
        second_->sputn(text, count);
        return written;
    }
    int sync() override { return first_->pubsync() | second_->pubsync(); }

private:
    std::streambuf* first_;
    std::streambuf* second_;
};

}  // namespace

std::unique_ptr<EngineState> prepare_run(const RunInput& input, const PhysicsData& data,
                                         std::ostream& log) {
    auto state = make_run_state();
    state->options = input.options;
    state->beam = input.beam;
    state->columns = column_table_of(input.columns);
    state->slabs = input.slabs;
    state->detector = input.detector;
    state->files.raw_data = RawDataName(input.raw_data_file.value_or("NULL"));
    state->evaluated_cross_sections = input.evaluated_cross_sections;
    derive_run_values(*state, log);
    expand_isotopes(data.isotopes(), state->columns);
    return state;
}

namespace {

// Which element columns a run calculates (a null choice: every one).
using ColumnChoice = std::array<bool, kMaxColumns>;

// The run up to its totals: the energy scale, depth profiles, incident
// pass, and the passes and spectra of the chosen present columns.
void run_columns(EngineState& state, const PhysicsData& data, std::ostream& log,
                 const ColumnChoice* chosen, RunResult& result) {
    build_run_energy_scale(state, log);
    result.mode = state.options.mode;
    result.boundary_energy_eV.assign(state.energy_scale.boundary_energy_eV.begin(),
                                     state.energy_scale.boundary_energy_eV.end());
    result.offset_channel = state.detector.offset_channel;
    result.depth = depth_profiles_of(state);

    print_free(log, kIncidentHeading);
    prepare_run_physics(state, data.files(), log);
    const EnergyLossRun energy_loss = energy_loss_run(state, log);
    tabulate_target_stopping(energy_loss);
    incident_pass(energy_loss, state.physics.incident);

    log << "\n";
    print_free(log, kSlabHeading);
    const RunTableLookups lookups = make_run_table_lookups(state.physics.tables, data.files(), log);
    const SlabPassSettings settings = make_slab_pass_settings(state);
    const SlabPassRun slab_pass{settings, lookups, data.files(), log};
    state.spectra.layer.create_layers(state.slabs.layer_count);
    for (int j = 0; j < kMaxColumns; ++j) {
        if (is_empty_column(state.columns[j])) continue;
        if (chosen != nullptr && !(*chosen)[static_cast<std::size_t>(j)]) continue;
        ColumnSpectra& column = result.columns.emplace_back();
        calculate_column(state, j, energy_loss, slab_pass, column);
        collect_column_spectra(state, j, column);
    }
}

// One group of columns run on a state of its own; a failure is kept for
// the caller.
struct ColumnGroupRun {
    std::unique_ptr<EngineState> state;
    RunResult result;
    bool failed = false;
};

void run_column_group(const RunInput& input, const PhysicsData& data, const ColumnChoice& chosen,
                      ColumnGroupRun& run) {
    try {
        std::ostringstream log;  // not kept: the groups' lines would interleave
        run.state = prepare_run(input, data, log);
        run_columns(*run.state, data, log, &chosen, run.result);
    } catch (...) {
        run.failed = true;
    }
}

}  // namespace

RunResult run_prepared(EngineState& state, const PhysicsData& data, std::ostream& log) {
    RunResult result;
    run_columns(state, data, log, nullptr, result);
    collect_totals(state, result);
    return result;
}

RunResult simulate(const RunInput& input, const PhysicsData& data, std::ostream* live_log) {
    std::ostringstream captured;
    TeeBuffer tee(captured.rdbuf(), live_log ? live_log->rdbuf() : captured.rdbuf());
    std::ostream teed(&tee);
    // A warning the physics repeats per slab or channel is kept once, and
    // counted.
    RepeatedWarningLog warnings(live_log ? teed : static_cast<std::ostream&>(captured));
    std::ostream& log = warnings.stream();
    try {
        const auto state = prepare_run(input, data, log);
        RunResult result = run_prepared(*state, data, log);
        warnings.write_counts();
        log.flush();
        teed.flush();
        result.log = captured.str();
        return result;
    } catch (const EngineStop& stop) {
        warnings.write_counts();
        log.flush();
        teed.flush();
        throw SimulationError(stop, captured.str());
    }
}

std::vector<std::vector<int>> deal_columns_by_depth(const RunInput& input, int group_count) {
    std::vector<std::pair<int, int>> weighted;  // depth weight, column
    for (int j = 0; j < kMaxColumns; ++j) {
        if (!input.columns[static_cast<std::size_t>(j)]) continue;
        int deepest = 0;
        for (int k = 0; k < input.slabs.slab_count; ++k) {
            if (input.slabs.slabs[k].composition[static_cast<std::size_t>(j)] != 0.0) {
                deepest = k + 1;
            }
        }
        weighted.emplace_back(deepest, j);
    }
    std::ranges::sort(weighted, std::greater<>());
    std::vector<std::vector<int>> groups(static_cast<std::size_t>(std::max(group_count, 1)));
    std::vector<long> load(groups.size(), 0);
    for (const auto& [weight, column] : weighted) {
        const auto lightest =
            static_cast<std::size_t>(std::ranges::min_element(load) - load.begin());
        groups[lightest].push_back(column);
        load[lightest] += weight;
    }
    std::erase_if(groups, [](const std::vector<int>& group) { return group.empty(); });
    return groups;
}

RunResult simulate_column_groups(const RunInput& input, const PhysicsData& data,
                                 const std::vector<std::vector<int>>& groups) {
    ColumnChoice covered{};
    std::vector<ColumnChoice> chosen(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const int j : groups[g]) {
            const bool present =
                j >= 0 && j < kMaxColumns && input.columns[static_cast<std::size_t>(j)];
            if (!present || covered[static_cast<std::size_t>(j)]) {
                throw std::invalid_argument("simulate_column_groups: column " + std::to_string(j) +
                                            " is not a present column or is in two groups");
            }
            covered[static_cast<std::size_t>(j)] = true;
            chosen[g][static_cast<std::size_t>(j)] = true;
        }
    }
    for (int j = 0; j < kMaxColumns; ++j) {
        if (input.columns[static_cast<std::size_t>(j)] && !covered[static_cast<std::size_t>(j)]) {
            throw std::invalid_argument("simulate_column_groups: column " + std::to_string(j) +
                                        " is in no group");
        }
    }
    if (groups.size() < 2) {
        RunResult result = simulate(input, data);
        result.log.clear();
        return result;
    }

    std::vector<ColumnGroupRun> runs(groups.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t g = 1; g < groups.size(); ++g) {
            threads.emplace_back([&, g] { run_column_group(input, data, chosen[g], runs[g]); });
        }
        run_column_group(input, data, chosen[0], runs[0]);
    }
    // A run that stops stops the same way whole: simulate() gives the stop
    // with its log.
    for (const ColumnGroupRun& run : runs) {
        if (!run.failed) continue;
        RunResult whole = simulate(input, data);
        whole.log.clear();
        return whole;
    }

    // The element spectra of every group into the first group's state, and
    // the totals (and pile-up) from them as one run makes them: the sum over
    // the columns goes in column order whichever group made a column.
    EngineState& state = *runs[0].state;
    RunResult result = std::move(runs[0].result);
    for (std::size_t g = 1; g < runs.size(); ++g) {
        for (const int j : groups[g]) {
            state.spectra.element[static_cast<std::size_t>(j)] =
                std::move(runs[g].state->spectra.element[static_cast<std::size_t>(j)]);
        }
        for (ColumnSpectra& column : runs[g].result.columns) {
            result.columns.push_back(std::move(column));
        }
    }
    std::ranges::sort(result.columns, {}, &ColumnSpectra::column_index);
    collect_totals(state, result);
    return result;
}

}  // namespace sintrel
