// Whole engine runs in process on the two bundled examples (RBS Au/Si, 420
// slabs; MEIS SiO2/Si, 271 slabs) and on the benchmark cases of bench/cases
// (the daily four-layer RBS sample, 520 slabs; ten elements in ten layers,
// 2450 slabs, MEAN and EXACT): input, check and depth files, energy scale,
// incident pass, every isotope's emergent and slab passes, and the result
// files, in a temporary working folder with the shipped data.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_files.h"
#include "engine/engine_main.h"
#include "engine/run_context.h"

namespace {

namespace fs = std::filesystem;

// A working folder holding spc and the case's strag.dat, removed afterwards.
// The case is a folder below the source tree ("examples/rbs-au-si").
class ExampleFolder {
public:
    explicit ExampleFolder(const std::string& case_folder) {
        path_ = fs::temp_directory_path() /
                ("sintrel-bench-" + fs::path(case_folder).filename().string());
        fs::remove_all(path_);
        fs::create_directories(path_ / "spc");
        fs::copy_file(fs::path(KORVANE_SOURCE_DIR) / case_folder / "strag.dat",
                      path_ / "strag.dat");
    }
    ~ExampleFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ExampleFolder(const ExampleFolder&) = delete;
    ExampleFolder& operator=(const ExampleFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void run_example(benchmark::State& bench, const std::string& example) {
    ExampleFolder folder(example);
    const sintrel::DataFileLocator data({folder.path(), fs::path(KORVANE_SOURCE_DIR) / "data"});
    for (auto _ : bench) {
        std::ostringstream log;
        std::istringstream keys;
        const sintrel::RunContext context{log, keys, folder.path(), data};
        sintrel::run_engine({}, context);
        benchmark::DoNotOptimize(log.str().size());
    }
}

void BM_RunRbsExample(benchmark::State& bench) {
    run_example(bench, "examples/rbs-au-si");
}
BENCHMARK(BM_RunRbsExample)->Unit(benchmark::kMillisecond);

void BM_RunMeisExample(benchmark::State& bench) {
    run_example(bench, "examples/meis-sio2-si");
}
BENCHMARK(BM_RunMeisExample)->Unit(benchmark::kMillisecond);

// Au 200 / Ni 500 / SiO2 1000 / Si 20000 (1E15 atoms/cm2), 520 slabs.
void BM_RunRbsFourLayerSample(benchmark::State& bench) {
    run_example(bench, "bench/cases/rbs-au-ni-sio2-si");
}
BENCHMARK(BM_RunRbsFourLayerSample)->Unit(benchmark::kMillisecond);

// Ten elements in ten layers, 2450 slabs, MEAN.
void BM_RunRbsTenLayersMean(benchmark::State& bench) {
    run_example(bench, "bench/cases/rbs-10layer-mean");
}
BENCHMARK(BM_RunRbsTenLayersMean)->Unit(benchmark::kMillisecond);

// The same target in EXACT: every exit crosses every slab above it.
void BM_RunRbsTenLayersExact(benchmark::State& bench) {
    run_example(bench, "bench/cases/rbs-10layer-exact");
}
BENCHMARK(BM_RunRbsTenLayersExact)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
