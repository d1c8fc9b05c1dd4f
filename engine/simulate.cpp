#include "engine/simulate.h"

#include <sstream>
#include <streambuf>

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

RunResult run_prepared(EngineState& state, const PhysicsData& data, std::ostream& log) {
    RunResult result;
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
        ColumnSpectra& column = result.columns.emplace_back();
        calculate_column(state, j, energy_loss, slab_pass, column);
        collect_column_spectra(state, j, column);
    }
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

}  // namespace sintrel
