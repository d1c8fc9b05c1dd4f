// Speed of the stopping power as the energy-loss passes use it: one table lookup per element
// and slab boundary, Bragg's rule over a slab of ten elements, and the one-off tabulation of
// an element.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/physics/stopping_table.h"

namespace {

using sintrel::StoppingSetup;
using sintrel::StoppingState;

// The shipped data files when present, else the test fixtures (same layouts).
sintrel::DataFileLocator coefficient_files() {
    const std::filesystem::path source(KORVANE_SOURCE_DIR);
    return sintrel::DataFileLocator({source / "data", source / "tests" / "fixtures" / "stopping"});
}

// 2 MeV He RBS run with ZIG85 stopping and a 10 keV cut-off.
StoppingSetup helium_rbs_setup() {
    return sintrel::make_stopping_setup(sintrel::StoppingModel::Zig85,
                                        sintrel::SpectrometerMode::Rbs, 2, 4.002603, 10.0, 2000.0,
                                        coefficient_files(), std::cout);
}

constexpr std::array<double, sintrel::kMaxColumns> kTenElements = {8,  14, 79, 6,  7,
                                                                   13, 22, 26, 29, 72};

// Energies spread over the table so that lookups do not hit one cache line.
std::vector<double> energies_keV() {
    std::vector<double> energies;
    for (int i = 0; i < 4096; ++i)
        energies.push_back(20.0 + 1900.0 * ((i * 2654435761u) % 4096) / 4096.0);
    return energies;
}

void BM_StoppingTableLookup(benchmark::State& bench) {
    auto state = std::make_unique<StoppingState>();
    const StoppingSetup setup = helium_rbs_setup();
    sintrel::stopping_cross_section(*state, setup, 1000.0, 14);  // tabulate Si first
    const std::vector<double> energies = energies_keV();
    std::size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(
            sintrel::stopping_cross_section(*state, setup, energies[i++ & 4095], 14));
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_StoppingTableLookup);

void BM_SlabStoppingTenElements(benchmark::State& bench) {
    auto state = std::make_unique<StoppingState>();
    const StoppingSetup setup = helium_rbs_setup();
    sintrel::StoppingColumns columns;
    columns.z2 = kTenElements;
    columns.stopping_coefficient.fill(1.0);
    std::array<double, sintrel::kMaxColumns> fractions;
    fractions.fill(0.1);
    const std::vector<double> energies = energies_keV();
    sintrel::slab_stopping(*state, setup, columns, fractions, 1000.0);  // tabulate all ten
    std::size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(
            sintrel::slab_stopping(*state, setup, columns, fractions, energies[i++ & 4095]));
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_SlabStoppingTenElements);

// First use of an element: 1001 model evaluations (the coefficient file is read only once).
void BM_TabulateOneElement(benchmark::State& bench) {
    auto state = std::make_unique<StoppingState>();
    const StoppingSetup setup = helium_rbs_setup();
    sintrel::stopping_cross_section(*state, setup, 1000.0, 14);
    for (auto _ : bench) {
        state->table.slot_of_z2.fill(0);
        state->table.slots_in_use = 0;
        benchmark::DoNotOptimize(sintrel::stopping_cross_section(*state, setup, 1000.0, 79));
    }
}
BENCHMARK(BM_TabulateOneElement);

}  // namespace

BENCHMARK_MAIN();
