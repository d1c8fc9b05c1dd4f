// The target window's slab computation over targets of many layers: it runs
// on every beam change, so its time must grow in proportion to the layers
// (the per-element lists are rebuilt once, not once per layer).
//
//     build/bench/slab_computation_bench
//
// BM_CalcAllSlabs/<layers> reports the time of one CalcAllSlabs; the "BigO"
// line fits the times to a power of the layer count (N for a linear
// computation, N^2 for one that redoes a whole-target step per layer).

#include <benchmark/benchmark.h>

#include <string>

#include "gui/model/density_list.h"
#include "gui/model/slab_computation.h"
#include "gui/model/slab_division.h"
#include "gui/model/target_tables.h"

namespace {

using korvane::TargetTables;

// Layers of HfO2, SiO2 and Si in turn, 100 A each; every density is an
// estimate (flag "0"), so each layer also asks the density list.
TargetTables LayeredTarget(int layers) {
    constexpr int kElementColumns = 2;
    TargetTables tables;
    tables.SetUnit(korvane::DepthUnit::Angstrom);
    tables.SetShape(kElementColumns + 2, layers + 1);
    const char* const compositions[][kElementColumns] = {
        {"Hf 1.0", "O 2.0"}, {"Si 1.0", "O 2.0"}, {"Si 1.0", ""}};
    for (int row = 0; row < layers; ++row) {
        const auto& layer = compositions[row % 3];
        for (int column = 1; column <= kElementColumns; ++column) {
            tables.SetElementCells(column, row, layer[column - 1]);
        }
        tables.Thickness(row) = {"100", "2.0", "0"};
        tables.Slabs(row) = korvane::NewLayerSlabs();
    }
    tables.NumberLayers();
    tables.ResetPlaceholderRow();
    return tables;
}

void BM_CalcAllSlabs(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    TargetTables tables = LayeredTarget(layers);
    const korvane::DensityList density_list;
    const korvane::SlabBeam beam{2, 2000.0, 0.0, 10.0};  // 2 MeV He
    for (auto _ : state) {
        korvane::CalcAllSlabs(tables, beam, density_list);
        benchmark::DoNotOptimize(tables);
    }
    state.SetComplexityN(layers);
}
// Up to the largest target the window holds (kMaxTargetRows rows, the
// last of them the empty one).
BENCHMARK(BM_CalcAllSlabs)
    ->RangeMultiplier(4)
    ->Range(40, 2500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
