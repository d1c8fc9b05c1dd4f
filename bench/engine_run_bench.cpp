// Whole engine runs in process on the two bundled examples (RBS Au/Si, 420
// slabs; MEIS SiO2/Si, 271 slabs): input, check and depth files, energy
// scale, incident pass, every isotope's emergent and slab passes, and the
// result files, in a temporary working folder with the shipped data.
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

// A working folder holding spc and the example's strag.dat, removed afterwards.
class ExampleFolder {
public:
    explicit ExampleFolder(const std::string& example) {
        path_ = fs::temp_directory_path() / ("sintrel-bench-" + example);
        fs::remove_all(path_);
        fs::create_directories(path_ / "spc");
        fs::copy_file(fs::path(KORVANE_SOURCE_DIR) / "examples" / example / "strag.dat",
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
    run_example(bench, "rbs-au-si");
}
BENCHMARK(BM_RunRbsExample)->Unit(benchmark::kMillisecond);

void BM_RunMeisExample(benchmark::State& bench) {
    run_example(bench, "meis-sio2-si");
}
BENCHMARK(BM_RunMeisExample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
