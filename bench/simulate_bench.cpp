// simulate() in process: the benchmark cases and the RBS example, each input
// read once with read_run_input, then simulated again and again in memory
// (no files written) with one shared PhysicsData. The throughput benchmarks
// run simulations on one and on two threads at once; their items_per_second
// is simulations per second of all threads together. The single-thread
// benchmarks also report the heap allocations and bytes of one simulation,
// which must not grow with the number of slabs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sintrel.h"

namespace {

// The allocation counter of this benchmark program: every operator new
// below adds to it. It is the measuring instrument, not program state.
struct AllocationCount {
    std::atomic<long long> calls{0};
    std::atomic<long long> bytes{0};
};
AllocationCount allocation_count;

void* counted_allocation(std::size_t size) {
    allocation_count.calls.fetch_add(1, std::memory_order_relaxed);
    allocation_count.bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = KORVANE_SOURCE_DIR;

struct BenchCase {
    std::string name;
    std::string folder;  // below the source tree, holding strag.dat
    bool throughput = false;
};

const BenchCase kCases[] = {
    {"rbs-au-si-example", "examples/rbs-au-si"},
    {"rbs-au-ni-sio2-si", "bench/cases/rbs-au-ni-sio2-si", true},
    {"rbs-au-ni-sio2-si-rk4", "bench/cases/rbs-au-ni-sio2-si-rk4"},
    {"rbs-au-ni-sio2-si-taylor4", "bench/cases/rbs-au-ni-sio2-si-taylor4"},
    {"rbs-10layer-mean", "bench/cases/rbs-10layer-mean", true},
    {"rbs-10layer-mean-rk4", "bench/cases/rbs-10layer-mean-rk4"},
    {"rbs-10layer-mean-taylor4", "bench/cases/rbs-10layer-mean-taylor4"},
    {"rbs-10layer-exact", "bench/cases/rbs-10layer-exact"},
    {"meis-hfo2-lsldang", "bench/cases/meis-hfo2-lsldang"},
    {"soris-ta2o5-si", "bench/cases/soris-ta2o5-si"},
    {"rbs-pileup", "bench/cases/rbs-pileup"},
};

sintrel::RunInput read_case(const fs::path& folder, const sintrel::DataFileLocator& data) {
    std::ostringstream log;
    std::istringstream keys;
    const sintrel::RunContext context{log, keys, folder, data};
    return sintrel::read_run_input(context, sintrel::RunFiles{});
}

// One simulation outside the timed loop, counting its heap allocations.
void count_allocations(benchmark::State& bench, const sintrel::RunInput& input,
                       const sintrel::PhysicsData& data) {
    const long long calls_before = allocation_count.calls.load();
    const long long bytes_before = allocation_count.bytes.load();
    benchmark::DoNotOptimize(sintrel::simulate(input, data).total.values.data());
    bench.counters["allocs_per_sim"] =
        static_cast<double>(allocation_count.calls.load() - calls_before);
    bench.counters["alloc_MiB_per_sim"] =
        static_cast<double>(allocation_count.bytes.load() - bytes_before) / (1024.0 * 1024.0);
}

void simulate_repeatedly(benchmark::State& bench, const sintrel::RunInput& input,
                         const sintrel::PhysicsData& data) {
    for (auto _ : bench) {
        const sintrel::RunResult result = sintrel::simulate(input, data);
        benchmark::DoNotOptimize(result.total.values.data());
    }
    bench.SetItemsProcessed(bench.iterations());
}

// The calls of the C library's mathematics that no simulation can do
// without while its results stay bit for bit the same: one logarithm per
// exit-walk step (the energy's place in the stopping table) and one
// exponential per channel boundary of every slab's peak. Each call on an
// argument of its own, so that the calls may overlap as the walks' and the
// peaks' calls do; items_per_second is calls per second, and a count of
// calls times the time per call is the least time those calls take.
template <double (*Function)(double)>
void libm_calls(benchmark::State& bench, double first, double last) {
    constexpr std::size_t kArguments = 4096;
    std::vector<double> arguments(kArguments);
    for (std::size_t i = 0; i < kArguments; ++i) {
        arguments[i] = first + (last - first) * static_cast<double>(i) / (kArguments - 1);
    }
    for (auto _ : bench) {
        double sum = 0.0;
        for (const double x : arguments) sum += Function(x);
        benchmark::DoNotOptimize(sum);
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(kArguments));
}

double natural_log(double x) {
    return std::log(x);
}
double exponential_of_minus(double q) {
    return std::exp(-q);
}

// Reads every case and registers its benchmarks; the inputs are kept in
// `inputs`, which outlives the benchmarks that refer to them.
void register_benchmarks(const sintrel::PhysicsData& data,
                         std::vector<std::unique_ptr<sintrel::RunInput>>& inputs) {
    // Stopping-table positions: energies over the table (keV / cut-off);
    // peak exponents q of exp(-q) from the peak to its cut.
    benchmark::RegisterBenchmark("BM_LibmCall/log", [](benchmark::State& bench) {
        libm_calls<natural_log>(bench, 1.0, 2.0e4);
    });
    benchmark::RegisterBenchmark("BM_LibmCall/exp", [](benchmark::State& bench) {
        libm_calls<exponential_of_minus>(bench, 0.0, 20.0);
    });
    for (const BenchCase& c : kCases) {
        inputs.push_back(
            std::make_unique<sintrel::RunInput>(read_case(kSourceDir / c.folder, data.files())));
        const sintrel::RunInput& input = *inputs.back();
        benchmark::RegisterBenchmark(("BM_Simulate/" + c.name).c_str(),
                                     [&input, &data](benchmark::State& bench) {
                                         count_allocations(bench, input, data);
                                         simulate_repeatedly(bench, input, data);
                                     })
            ->Unit(benchmark::kMillisecond);
        if (!c.throughput) continue;
        // One simulation at a time with its element columns shared between
        // two threads: the time a caller waits for one simulation.
        benchmark::RegisterBenchmark(
            ("BM_SimulateColumnsShared/" + c.name).c_str(),
            [&input, &data](benchmark::State& bench) {
                const auto groups = sintrel::deal_columns_by_depth(input, 2);
                for (auto _ : bench) {
                    const sintrel::RunResult result =
                        sintrel::simulate_column_groups(input, data, groups);
                    benchmark::DoNotOptimize(result.total.values.data());
                }
                bench.SetItemsProcessed(bench.iterations());
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("BM_SimulateThroughput/" + c.name).c_str(),
            [&input, &data](benchmark::State& bench) { simulate_repeatedly(bench, input, data); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Threads(1)
            ->Threads(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const sintrel::PhysicsData data(sintrel::DataFileLocator({kSourceDir / "data"}));
    std::vector<std::unique_ptr<sintrel::RunInput>> inputs;
    try {
        register_benchmarks(data, inputs);
    } catch (const sintrel::EngineStop& stop) {
        for (const std::string& line : stop.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
