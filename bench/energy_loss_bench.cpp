// Speed of the energy-loss passes on the largest target the engine takes:
// 2500 slabs of ten elements (25 layers of 100 identical slabs, each layer of
// another composition), 2 MeV He, RBS geometry, ZIG85 stopping from the
// shipped data. The incident pass runs once per run; an emergent pass runs
// for every isotope and detector sub-angle, EXACT crossing every slab above
// the scattering slab, MEAN every run of identical slabs in at most 20 steps.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/engine_state.h"
#include "engine/physics/energy_loss.h"
#include "engine/run_physics_setup.h"
#include "engine/units_and_constants.h"

namespace {

using sintrel::EngineState;
using sintrel::kMaxColumns;
using sintrel::kMaxSlabs;

constexpr std::array<double, kMaxColumns> kTenElements = {8, 14, 79, 6, 7, 13, 22, 26, 29, 72};
constexpr int kLayers = 25;
constexpr double kSlabThickness_atoms_cm2 = 0.2e15;  // thin enough that 2 MeV He crosses all

// A prepared run state with the target above; stopping tabulated.
struct BenchTarget {
    std::unique_ptr<EngineState> state = sintrel::make_run_state();
    std::ostringstream log;

    BenchTarget() {
        EngineState& s = *state;
        s.options = sintrel::run_options_from_keywords({"RBS", "ZIG85"});
        s.beam.z1 = 2.0;
        s.beam.m1_amu = 4.002603;
        s.beam.incident_energy_eV = 2.0e6;
        s.beam.incident_angle_rad = 0.0;
        s.beam.emergent_angle_rad = 10.0 * sintrel::kPi / sintrel::kDegreesPerHalfTurn;
        s.beam.scattering_angle_rad = sintrel::kLegacyStraightAngle_rad - s.beam.emergent_angle_rad;
        s.detector.cutoff_energy_keV = 10.0;
        s.detector.target_stopping_coefficient = 1.0;
        for (int j = 0; j < kMaxColumns; ++j) {
            s.columns[j].z = kTenElements[j];
            s.columns[j].stopping_coefficient = 1.0;
            s.columns[j].straggling_coefficient = 1.0;
        }
        s.slabs.slab_count = kMaxSlabs;
        const int per_layer = kMaxSlabs / kLayers;
        for (int k = 0; k < kMaxSlabs; ++k) {
            const int layer = k / per_layer;
            sintrel::Slab& slab = s.slabs.slabs[k];
            slab.thickness_atoms_cm2 = kSlabThickness_atoms_cm2;
            double sum = 0.0;
            for (int j = 0; j < kMaxColumns; ++j) {
                slab.composition[j] = 1.0 + ((j + layer) % kMaxColumns);
                sum += slab.composition[j];
            }
            for (double& fraction : slab.composition) fraction /= sum;
        }
        const std::filesystem::path source(KORVANE_SOURCE_DIR);
        sintrel::prepare_run_physics(s, sintrel::DataFileLocator({source / "data"}), log);
        sintrel::tabulate_target_stopping(run());
        sintrel::incident_pass(run(), s.physics.incident);
    }

    sintrel::EnergyLossRun run() { return sintrel::energy_loss_run(*state, log); }

    sintrel::ExitGeometry gold_exit() const {
        return {196.9665687, state->beam.emergent_angle_rad, state->beam.scattering_angle_rad};
    }
};

BenchTarget& target() {
    static BenchTarget shared;
    return shared;
}

void BM_IncidentPass(benchmark::State& bench) {
    BenchTarget& t = target();
    const sintrel::EnergyLossRun run = t.run();
    for (auto _ : bench) {
        sintrel::incident_pass(run, t.state->physics.incident);
        benchmark::DoNotOptimize(t.state->physics.incident.energy_eV[kMaxSlabs]);
    }
    bench.SetItemsProcessed(bench.iterations() * kMaxSlabs);
}
BENCHMARK(BM_IncidentPass);

void BM_EmergentExact(benchmark::State& bench) {
    BenchTarget& t = target();
    const sintrel::EnergyLossRun run = t.run();
    for (auto _ : bench) {
        sintrel::emergent_exact(run, t.state->physics.incident, t.gold_exit(),
                                t.state->physics.emergent);
        benchmark::DoNotOptimize(t.state->physics.emergent.surface_energy_eV[kMaxSlabs]);
    }
    bench.SetItemsProcessed(bench.iterations() * kMaxSlabs);
}
BENCHMARK(BM_EmergentExact)->Unit(benchmark::kMillisecond);

void BM_EmergentMean(benchmark::State& bench) {
    BenchTarget& t = target();
    const sintrel::EnergyLossRun run = t.run();
    for (auto _ : bench) {
        sintrel::emergent_mean(run, t.state->physics.incident, t.state->physics.slab_runs,
                               t.gold_exit(), t.state->physics.emergent);
        benchmark::DoNotOptimize(t.state->physics.emergent.surface_energy_eV[kMaxSlabs]);
    }
    bench.SetItemsProcessed(bench.iterations() * kMaxSlabs);
}
BENCHMARK(BM_EmergentMean)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
