// Times whole Sintrel processes: each run starts the engine (no shell,
// tools/process) in a fresh temporary working folder holding the input file and
// an empty spc/ folder, waits for it and records the wall time (monotonic
// clock around start and reap), the processor time (user + system of the
// process: on a busy shared machine it is what an idle machine's wall time
// would be) and the peak resident memory. Prints the
// median, minimum and maximum of the times and the median peak.
//
// usage: sintrel_run_timer [--runs N] [--warmup W] [--keep DIR] [--with FILE]...
//                          ENGINE INPUT_FILE [-- ENGINE_ARGUMENT...]
//   --keep DIR   copy the working folder of the last run (spc/, stdout.txt,
//                strag.chk) to DIR, replacing it, to compare result files.
//   --with FILE  also copy FILE into the working folder (close-encounter
//                files named by the engine arguments).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/process/child_process.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    int runs = 5;
    int warmup = 1;
    fs::path keep;
    fs::path engine;
    fs::path input;
    std::vector<fs::path> extra_files;
    std::vector<std::string> engine_arguments;
};

struct RunFigures {
    double wall_seconds = 0.0;
    double cpu_seconds = 0.0;  // user + system
    long peak_kb = 0;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: sintrel_run_timer [--runs N] [--warmup W] [--keep DIR] [--with FILE]... "
                 "ENGINE INPUT_FILE [-- ENGINE_ARGUMENT...]\n");
    std::exit(2);
}

Options parse_options(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool has_value = i + 1 < argc;
        if (word == "--runs" && has_value) {
            options.runs = std::atoi(argv[++i]);
        } else if (word == "--warmup" && has_value) {
            options.warmup = std::atoi(argv[++i]);
        } else if (word == "--keep" && has_value) {
            options.keep = argv[++i];
        } else if (word == "--with" && has_value) {
            options.extra_files.push_back(fs::absolute(argv[++i]));
        } else if (word == "--") {
            options.engine_arguments.assign(argv + i + 1, argv + argc);
            break;
        } else if (word.starts_with("--")) {
            usage();
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() != 2 || options.runs < 1 || options.warmup < 0) usage();
    options.engine = fs::absolute(positional[0]);
    options.input = fs::absolute(positional[1]);
    return options;
}

// A fresh folder under the system's temporary folder, removed on destruction.
class WorkingFolder {
public:
    WorkingFolder(const fs::path& input, const std::vector<fs::path>& extra_files) {
        std::string pattern = (fs::temp_directory_path() / "sintrel-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
        }
        path_ = pattern;
        fs::create_directory(path_ / "spc");
        fs::copy_file(input, path_ / "strag.dat");
        for (const fs::path& file : extra_files) fs::copy_file(file, path_ / file.filename());
    }
    ~WorkingFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

RunFigures run_once(const Options& options, const fs::path& keep) {
    const WorkingFolder folder(options.input, options.extra_files);
    const auto start = std::chrono::steady_clock::now();
    const korvane::process::ProcessEnd end = korvane::process::RunToEnd(
        {options.engine, options.engine_arguments, folder.path(), "stdout.txt", "stderr.txt"});
    const auto finish = std::chrono::steady_clock::now();
    if (!end.succeeded()) {
        throw std::runtime_error("the engine " + end.describe() + " in " + folder.path().string());
    }
    if (!keep.empty()) {
        fs::remove_all(keep);
        fs::create_directories(keep.parent_path());
        fs::copy(folder.path(), keep, fs::copy_options::recursive);
    }
    return {std::chrono::duration<double>(finish - start).count(), end.cpu_seconds,
            end.peak_memory_kb};
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    try {
        for (int i = 0; i < options.warmup; ++i) run_once(options, {});
        std::vector<double> wall_ms;
        std::vector<double> cpu_ms;
        std::vector<long> peak_kb;
        for (int i = 0; i < options.runs; ++i) {
            const bool last = i + 1 == options.runs;
            const RunFigures figures = run_once(options, last ? options.keep : fs::path{});
            wall_ms.push_back(figures.wall_seconds * 1000.0);
            cpu_ms.push_back(figures.cpu_seconds * 1000.0);
            peak_kb.push_back(figures.peak_kb);
        }
        const auto [wall_min, wall_max] = std::minmax_element(wall_ms.begin(), wall_ms.end());
        const auto [cpu_min, cpu_max] = std::minmax_element(cpu_ms.begin(), cpu_ms.end());
        std::printf(
            "wall %8.1f ms (%.1f-%.1f)  cpu %8.1f ms (%.1f-%.1f)  peak %5.1f MiB  runs %d\n",
            median(wall_ms), *wall_min, *wall_max, median(cpu_ms), *cpu_min, *cpu_max,
            static_cast<double>(median(peak_kb)) / 1024.0, options.runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sintrel_run_timer: %s\n", error.what());
        return 1;
    }
    return 0;
}
